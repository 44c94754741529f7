#pragma once

#include "bench/BenchStats.h"

// What the benchmarks of the screen path share: a display on a window of the
// platform layer (headless unless DISPLAY is asked for), pictures, the peers'
// pixel conversions and the comparison of results.

#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/rasterizer/TriangleFillTable.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace BenchDisplay
{

// Benchmarks run without a window on screen unless VELA_BENCH_DISPLAY asks for one;
// called before SDL starts.
inline void UseHeadlessDisplay()
{
    if (!std::getenv("VELA_BENCH_DISPLAY"))
    {
        setenv("VELA_HEADLESS", "1", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
}

// An application with a display of the given size and depth on one window, in 2D
// or through the 3D renderer, its triangle fills ready as the game has them.
class Screen
{
public:
    Screen(int32_t width, int32_t height, int32_t depth = 32, bool is3D = false)
    {
        UseHeadlessDisplay();
        Platform::DesktopSettings settings;
        settings.width = 1024;
        settings.height = 768;
        settings.bitsPerPixel = depth;
        settings.refreshRate = 60;
        Platform::SetDesktopSettings(settings);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.lpszClassName = "BenchWindow";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(0, "BenchWindow", "Bench", WS_POPUP, 0, 0, width, height, nullptr,
                                  nullptr, nullptr, nullptr);
        mApp = std::make_unique<Vela::VelaAppBase>();
        mApp->mWidth = width;
        mApp->mHeight = height;
        mDisplay = new Vela::DDInterface(mApp.get());
        mApp->mDDInterface = mDisplay;
        mDisplay->mIs3D = is3D;
        // A display that fell back from 3D is not the one asked for.
        mReady = mDisplay->Init(mWindow, true) == Vela::DDInterface::RESULT_OK &&
                 mDisplay->mIs3D == is3D;
        Vela::InitTriangleFillers();
    }
    ~Screen()
    {
        mApp.reset();
        if (mWindow)
            DestroyWindow(mWindow);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool Ready() const { return mReady; }
    Vela::DDImage* Image() { return mDisplay->GetScreenImage(); }
    Vela::DDInterface* Display() { return mDisplay; }

    // A picture as the application loads one: translucent ones stay in memory.
    std::unique_ptr<Vela::DDImage> Picture(const std::vector<uint32_t>& pixels, int32_t width)
    {
        auto image = std::make_unique<Vela::DDImage>(mDisplay);
        image->SetBits(pixels.data(), width, static_cast<int32_t>(pixels.size()) / width);
        return image;
    }

    // Copies 0xAARRGGBB pixels into the screen's surface.
    void Put(const std::vector<uint32_t>& pixels)
    {
        Vela::DDImage* image = Image();
        if (!image->LockSurface())
            return;
        const DDSURFACEDESC& desc = image->mLockedSurfaceDesc;
        for (int32_t y = 0; y < image->GetHeight(); ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(y) * image->GetWidth(),
                        image->GetWidth(),
                        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.lpSurface) +
                                                    static_cast<size_t>(y) * desc.lPitch));
        image->UnlockSurface();
    }

    // The screen's surface as 0x00RRGGBB pixels.
    std::vector<uint32_t> Get()
    {
        Vela::DDImage* image = Image();
        std::vector<uint32_t> pixels(static_cast<size_t>(image->GetWidth()) * image->GetHeight());
        if (!image->LockSurface())
            return pixels;
        const DDSURFACEDESC& desc = image->mLockedSurfaceDesc;
        for (int32_t y = 0; y < image->GetHeight(); ++y)
        {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch);
            for (int32_t x = 0; x < image->GetWidth(); ++x)
                pixels[static_cast<size_t>(y) * image->GetWidth() + x] = row[x] & 0xffffff;
        }
        image->UnlockSurface();
        return pixels;
    }

private:
    std::unique_ptr<Vela::VelaAppBase> mApp;
    Vela::DDInterface* mDisplay = nullptr;
    HWND mWindow = nullptr;
    bool mReady = false;
};

// Times draw() each iteration after an untimed reset(); items are what one draw does.
template <class Reset, class Draw>
void TimeAfterReset(benchmark::State& state, int64_t items, Reset reset, Draw draw)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        reset();
        state.ResumeTiming();
        draw();
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// A sprite-like picture: opaque middle, a soft partially transparent ring,
// transparent corners, colours varying across it.
inline std::vector<uint32_t> SpritePixels(int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const double dx = (x - width / 2) / (width / 2.0);
            const double dy = (y - height / 2) / (height / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            const uint32_t alpha = r < 0.5   ? 255
                                   : r > 1.0 ? 0
                                             : static_cast<uint32_t>((1.0 - r) * 2 * 255);
            pixels[static_cast<size_t>(y) * width + x] =
                alpha << 24 | (x * 5 & 0xff) << 16 | (y * 3 & 0xff) << 8 | ((x + y) & 0xff);
        }
    return pixels;
}

inline std::vector<uint32_t> Opaque(std::vector<uint32_t> pixels)
{
    for (uint32_t& p : pixels)
        p |= 0xff000000;
    return pixels;
}

// A busy background; alphaMask 0xff000000 makes it opaque, 0 gives it four alphas.
inline std::vector<uint32_t> Background(int32_t count, uint32_t alphaMask)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        pixels[static_cast<size_t>(i)] =
            (0x40000000u * static_cast<uint32_t>(i % 4) | alphaMask) | ((i * 7) & 0xffffff);
    return pixels;
}

// pixman works premultiplied: alpha x channel / 255.
inline std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        out[i] = a << 24 | (((p >> 16) & 0xff) * a / 255) << 16 |
                 (((p >> 8) & 0xff) * a / 255) << 8 | ((p & 0xff) * a / 255);
    }
    return out;
}

// Straight colours back from premultiplied ones (opaque pixels are unchanged).
inline std::vector<uint32_t> Unpremultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        if (a == 0)
        {
            out[i] = 0;
            continue;
        }
        auto channel = [&](int shift) { return std::min(255u, ((p >> shift) & 0xff) * 255 / a); };
        out[i] = a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    }
    return out;
}

// The largest difference of one colour channel between two pictures (alpha
// ignored).
inline uint32_t MaxChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size())
        return 256;
    uint32_t worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
        {
            const int32_t x = static_cast<int32_t>((a[i] >> shift) & 0xff);
            const int32_t y = static_cast<int32_t>((b[i] >> shift) & 0xff);
            worst = std::max(worst, static_cast<uint32_t>(std::abs(x - y)));
        }
    return worst;
}

} // namespace BenchDisplay
