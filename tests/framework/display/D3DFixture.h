/*
 * Gives tests a display that can be started in 3D on a Direct3D device shaped by hooks, along with
 * ways to see what came of it. A test passes its hooks to Hook3D, which also makes a display on
 * them, then calls Init3D, draws, and reads the outcome with DrawSurfacePixels or RegistryText.
 * The hooks and the error state of D3DInterface are shared beyond one display, so they are put
 * back both before and after a test.
 */
#pragma once

#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/TextureData.h"
#include "framework/graphics/Graphics.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "tests/framework/display/DisplayFixture.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vela::Test
{

// A display that comes up in 3D, with a registry of its own.
class D3DFixture : public DisplayFixture
{
protected:
    // As a member it exists before SetUp asks for its path and lasts until TearDown is done.
    TempFolder mFolder;

    void SetUp() override
    {
        // The variable has to point at the folder before the reload, which is what makes the
        // registry start from the new place. The final 1 replaces a value that is already set.
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        PlatformRegistryReload();
        Platform::ResetDirect3DHooks();
        D3DInterface::sRenderTargetFailed = false;
        DisplayFixture::SetUp();
    }

    void TearDown() override
    {
        // The display goes first, while the test's hooks still stand; the shared state is cleared
        // last so that nothing recorded during shutdown reaches the next test.
        DisplayFixture::TearDown();
        Platform::ResetDirect3DHooks();
        D3DInterface::sRenderTargetFailed = false;
        D3DInterface::sErrorString.clear();
    }

    // Hooks of the 3D device, then a new display on them.
    void Hook3D(const Platform::Direct3DHooks& hooks)
    {
        Platform::SetDirect3DHooks(hooks);
        MakeDisplay();
    }

    int32_t Init3D(bool is3D = true)
    {
        // Set on each call, because a display that has fallen out of 3D has this flag switched
        // off.
        mDisplay->mIs3D = is3D;
        return InitDisplay(true);
    }

    D3DInterface* Renderer() { return mDisplay->mD3DInterface; }
    DDImage* Screen() { return mDisplay->GetScreenImage(); }

    // The draw surface's pixels as 0x00RRGGBB, whatever its layout.
    std::vector<uint32_t> DrawSurfacePixels()
    {
        // What the renderer drew is all on the surface once its scene ends.
        Renderer()->EndSceneIfActive();
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        // Stays empty if the lock fails, which tells that case from a black screen.
        std::vector<uint32_t> pixels;
        if (FAILED(mDisplay->mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
            return pixels;
        const auto* bits = static_cast<const uint8_t*>(desc.lpSurface);
        for (DWORD y = 0; y < desc.dwHeight; ++y)
        {
            for (DWORD x = 0; x < desc.dwWidth; ++x)
            {
                // Rows are lPitch bytes apart, which can be more than the width times the pixel
                // size.
                const uint8_t* at =
                    bits + y * desc.lPitch + x * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
                if (desc.ddpfPixelFormat.dwRGBBitCount == 32)
                {
                    uint32_t p;
                    std::memcpy(&p, at, 4);
                    pixels.push_back(p & 0xFFFFFF);
                    continue;
                }
                uint16_t q;
                std::memcpy(&q, at, 2);
                // The green mask tells the two 16-bit layouts apart. Five-bit green is doubled so
                // that both fit the six-bit shift below.
                const bool is555 = desc.ddpfPixelFormat.dwGBitMask == 0x3E0;
                const uint32_t r = is555 ? (q >> 10) & 0x1F : q >> 11;
                const uint32_t g = is555 ? ((q >> 5) & 0x1F) << 1 : (q >> 5) & 0x3F;
                const uint32_t b = q & 0x1F;
                // Each channel lands at the top of its byte with zeros beneath, so 0xFFFF in 5-6-5
                // becomes 0xF8FCF8 and not 0xFFFFFF.
                pixels.push_back((r << 19) | (g << 10) | (b << 3));
            }
        }
        mDisplay->mDrawSurface->Unlock(nullptr);
        return pixels;
    }

    // An image of the given pixels, made on the display's application.
    std::unique_ptr<MemoryImage> MakeImage(int32_t width, int32_t height,
                                           const std::vector<uint32_t>& pixels)
    {
        auto image = std::make_unique<MemoryImage>(mApp.get());
        image->SetBits(pixels.data(), width, height);
        return image;
    }

    // A pattern where every pixel differs from its neighbours: opaque unless
    // an alpha is given.
    static std::vector<uint32_t> Pattern(int32_t width, int32_t height, uint32_t alpha = 0xFF)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * width + x] =
                    alpha << 24 | static_cast<uint32_t>((x * 7 + y * 3) & 0xFF) << 16 |
                    static_cast<uint32_t>((x * 5 + y * 11) & 0xFF) << 8 |
                    static_cast<uint32_t>((x + y * 13) & 0xFF);
        return pixels;
    }

    std::string RegistryText(const std::string& key, const char* value)
    {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != 0)
            return "<no key>";
        char buffer[512] = {};
        // One byte is held back so that the zeroed buffer still ends in a terminator when a value
        // fills it.
        DWORD size = sizeof(buffer) - 1;
        DWORD type = 0;
        const LONG found =
            RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(handle);
        return found == 0 ? std::string(buffer, strnlen(buffer, size)) : "<no value>";
    }
};

} // namespace Vela::Test
