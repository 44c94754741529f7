/*
 * Gives Direct3D tests a DirectDraw object, a render target, a device and helpers to fill
 * textures, draw and read pixels back. SetUp makes just the DirectDraw and Direct3D objects; a
 * test calls MakeDevice with the layout it wants before it draws, blends or reads a pixel.
 * Surfaces are written and read through locks as raw values in their own format, so tests can
 * compare exact bits. The teardown releases what the fixture holds and resets the global hooks and
 * desktop settings.
 */
#pragma once

#include "platform/d3d/Direct3DHooks.h"
#include "platform/d3d/Direct3DInterfaces.h"
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/desktop/DesktopSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Platform::Testing
{

// Surface formats the tests draw into and sample from.
struct Layout
{
    // DDPF flags, which say how the masks below are to be read.
    DWORD flags;
    // Size of a pixel in bits; the raw reads and writes divide it by 8, so it has to be a multiple
    // of 8.
    DWORD bits;
    // Bit masks within a pixel value; 0 where the format has no such channel.
    DWORD alpha;
    DWORD red;
    DWORD green;
    DWORD blue;
};

inline constexpr Layout kTarget8888 = {DDPF_RGB, 32, 0, 0xFF0000, 0xFF00, 0xFF};
inline constexpr Layout kTarget565 = {DDPF_RGB, 16, 0, 0xF800, 0x07E0, 0x1F};
// Five bits for each colour, so the top bit of the 16 belongs to none.
inline constexpr Layout kTarget555 = {DDPF_RGB, 16, 0, 0x7C00, 0x03E0, 0x1F};
inline constexpr Layout kTarget888 = {DDPF_RGB, 24, 0, 0xFF0000, 0xFF00, 0xFF};
inline constexpr Layout kTexture8888 = {
    DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF};
inline constexpr Layout kTexture4444 = {DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF000, 0xF00, 0xF0, 0xF};
inline constexpr Layout kTexture565 = {DDPF_RGB, 16, 0, 0xF800, 0x07E0, 0x1F};
// A texel is an index into a palette, so there are no colour masks.
inline constexpr Layout kTextureP8 = {DDPF_RGB | DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0};

inline DDPIXELFORMAT FormatOf(const Layout& layout)
{
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof(format);
    format.dwFlags = layout.flags;
    format.dwRGBBitCount = layout.bits;
    format.dwRGBAlphaBitMask = layout.alpha;
    format.dwRBitMask = layout.red;
    format.dwGBitMask = layout.green;
    format.dwBBitMask = layout.blue;
    return format;
}

// The position is already in screen pixels. With the reciprocal w fixed at 1, texture coordinates
// run linearly across the triangle; the specular colour is 0.
inline D3DTLVERTEX Vertex(float x, float y, D3DCOLOR color = 0xFFFFFFFF, float u = 0, float v = 0)
{
    return {x, y, 0.0f, 1.0f, color, 0, u, v};
}

// A display object, a render target and the device on it.
class DeviceFixture : public ::testing::Test
{
protected:
    IDirectDraw7* mDraw = nullptr;
    IDirectDrawSurface7* mTarget = nullptr;
    IDirect3D7* mD3D = nullptr;
    // Null until MakeDevice is called.
    IDirect3DDevice7* mDevice = nullptr;

    void SetUp() override
    {
        // Hooks are reset before the first object is made, so that a test does not inherit
        // settings from an earlier one.
        ResetDirectDrawHooks();
        ResetDirect3DHooks();
        DesktopSettings settings;
        settings.width = 640;
        settings.height = 480;
        SetDesktopSettings(settings);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&mDraw), IID_IDirectDraw7,
                                     nullptr),
                  DD_OK);
        ASSERT_EQ(mDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&mD3D)), DD_OK);
    }

    void TearDown() override
    {
        // Objects go in the reverse order of their making, the device before the target it draws
        // on. The resets follow once the fixture's references are gone.
        Release(mDevice);
        Release(mTarget);
        Release(mD3D);
        Release(mDraw);
        ResetDirect3DHooks();
        ResetDirectDrawHooks();
        ResetDesktopSettings();
    }

    // Takes the pointer by reference and clears it, so a second call, or one for an object never
    // made, does nothing.
    template <class Interface> static void Release(Interface*& object)
    {
        if (object)
            object->Release();
        object = nullptr;
    }

    // The caller gets the reference and has to release it, textures included; the fixture itself
    // releases just mTarget.
    IDirectDrawSurface7* MakeSurface(DWORD caps, int32_t width, int32_t height,
                                     const Layout& layout)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        // Tells which fields of the description are filled in.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddsCaps.dwCaps = caps;
        desc.ddpfPixelFormat = FormatOf(layout);
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_EQ(mDraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // A target of the layout, cleared to 0, with a device on it.
    void MakeDevice(const Layout& layout = kTarget8888, int32_t width = 16, int32_t height = 16)
    {
        // Lets a test call MakeDevice again with another layout. Render states set on the old
        // device, such as blending, go with it.
        Release(mDevice);
        Release(mTarget);
        mTarget = MakeSurface(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY,
                              width, height, layout);
        ASSERT_EQ(mD3D->CreateDevice(IID_IDirect3DHALDevice, mTarget, &mDevice), D3D_OK);
        // With culling off, triangles are drawn whichever way their corners turn.
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    }

    // A texture holding the raw texel values, row by row.
    IDirectDrawSurface7* MakeTexture(const Layout& layout, int32_t width, int32_t height,
                                     const std::vector<uint32_t>& texels)
    {
        IDirectDrawSurface7* texture = MakeSurface(DDSCAPS_TEXTURE, width, height, layout);
        WriteRaw(texture, texels);
        return texture;
    }

    // Values are packed by width while surface rows are lPitch bytes apart: on a surface 16 wide,
    // value 20 lands at x = 4, y = 1. There must be no more values than pixels. Copying the first
    // bytes of a value takes its low bits, as the platform is little-endian.
    static void WriteRaw(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        const int32_t bytes = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
        for (size_t i = 0; i < values.size(); ++i)
        {
            const size_t x = i % desc.dwWidth;
            const size_t y = i / desc.dwWidth;
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                        &values[i], bytes);
        }
        surface->Unlock(nullptr);
    }

    // The raw value of a target pixel.
    uint32_t Pixel(int32_t x, int32_t y)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(mTarget->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        const int32_t bytes = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
        // Starts at 0 because a pixel of 16 or 24 bits fills just the low bytes.
        uint32_t value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                    bytes);
        mTarget->Unlock(nullptr);
        return value;
    }

    // Draws in a scene of its own.
    HRESULT Draw(D3DPRIMITIVETYPE type, std::vector<D3DTLVERTEX> vertices)
    {
        EXPECT_EQ(mDevice->BeginScene(), D3D_OK);
        const HRESULT result = mDevice->DrawPrimitive(type, D3DFVF_TLVERTEX, vertices.data(),
                                                      static_cast<DWORD>(vertices.size()), 0);
        EXPECT_EQ(mDevice->EndScene(), D3D_OK);
        return result;
    }

    // A quad over pixels x .. x + w - 1, y .. y + h - 1, with texture
    // coordinates 0 .. u, 0 .. v.
    HRESULT DrawQuad(float x, float y, float w, float h, D3DCOLOR color = 0xFFFFFFFF, float u = 1,
                     float v = 1)
    {
        // Direct3D 7 has pixel centres at whole coordinates, so the edges move half a pixel up and
        // left. With x = 0 and w = 4 they lie at -0.5 and 3.5, around the centres 0 to 3. With u =
        // 1, pixel 0 then samples at 0.125, the middle of the first texel of a 4-texel row.
        const float l = x - 0.5f;
        const float t = y - 0.5f;
        // Strip order is top left, bottom left, top right, bottom right; the two triangles share
        // the middle pair.
        return Draw(D3DPT_TRIANGLESTRIP,
                    {Vertex(l, t, color, 0, 0), Vertex(l, t + h, color, 0, v),
                     Vertex(l + w, t, color, u, 0), Vertex(l + w, t + h, color, u, v)});
    }

    // The states stay on the device until they are set again, so later draws blend the same way.
    void SetBlend(bool enable, DWORD source, DWORD dest)
    {
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, enable), D3D_OK);
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, source), D3D_OK);
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, dest), D3D_OK);
    }
};

} // namespace Platform::Testing
