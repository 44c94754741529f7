// Showing a frame on a real display (run it under X, e.g. Xvfb): the
// platform's present of the screen's picture into a window, for a whole
// 800x600 frame and for a 64x64 rectangle (a moving software cursor), in a
// window of the picture's size and scaled into a full-screen window of the
// display's size, beside memcpy of the bytes the present writes. The 3D
// renderer path the window used before (a streaming texture, a copy with a
// logical size, a swap) is measured on the same pictures for comparison.
//
// The window is made scaled when the display is larger than the picture;
// start an X server of 1920x1080 for the scaled figures.

#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/EmulatedScreen.h"
#include "platform/module/Module.h"
#include "platform/window/MessageApi.h"
#include "platform/window/MessagePump.h"
#include "platform/window/PictureFit.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowApi.h"

#include "bench/BenchStats.h"
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Platform;

namespace
{

// Times three ways of moving the same picture area to a display: the platform's present, a plain
// memcpy of as many bytes, and an SDL renderer. Each has one function taking two flags,
// full-screen and spot, and the thin wrappers below bind those flags to give four cases per way.
// HasDisplay runs first in all three functions, and a failure there ends the benchmark before
// anything is created. The present and memcpy runs both take their byte count from OutputBytes, so
// their throughput figures can be compared directly.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kSpot = 64;

// A window showing a primary surface of the program's screen, windowed or
// covering the display.
class Shown
{
public:
    // Builds the window, then the DirectDraw object, then the primary surface, returning early at
    // a failed check. mReady is set as the last step, so a half-built object reports not ready,
    // while the destructor still releases whatever was made.
    explicit Shown(bool fullScreen)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcA;
        windowClass.lpszClassName = "PresentBench";
        RegisterClassA(&windowClass);
        mWindow = CreateWindowExA(0, "PresentBench", "Present", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                  kHeight, nullptr, nullptr, nullptr, nullptr);
        auto create = reinterpret_cast<LPDIRECTDRAWCREATEEX>(
            GetProcAddress(LoadLibraryA("ddraw.dll"), "DirectDrawCreateEx"));
        IDirectDraw7* draw7 = nullptr;
        if (!mWindow || !create ||
            create(nullptr, reinterpret_cast<void**>(&draw7), IID_IDirectDraw7, nullptr) != DD_OK)
            return;
        draw7->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&mDraw));
        // QueryInterface took a reference of its own for mDraw, so the first interface can be
        // dropped here without destroying the object.
        draw7->Release();
        if (fullScreen)
        {
            // DirectDraw wants the exclusive level before a change of display mode, so these two
            // calls keep this order.
            mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
            mDraw->SetDisplayMode(kWidth, kHeight, 32);
            MoveWindow(mWindow, 0, 0, kWidth, kHeight, FALSE);
        }
        else
        {
            mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL);
        }
        DDSURFACEDESC desc = {};
        // DirectDraw uses dwSize to recognise the version of the structure, so it is set before
        // the call. No width or height is given because a primary surface takes its size from the
        // display mode.
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (mDraw->CreateSurface(&desc, &mPrimary, nullptr) != DD_OK)
            return;
        // A busy picture, then a few pumps to let the window appear and show it.
        if (mPrimary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK)
        {
            for (DWORD y = 0; y < desc.dwHeight; ++y)
                for (DWORD x = 0; x < desc.dwWidth; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.lpSurface) +
                                                y * desc.lPitch)[x] = (x * 7) ^ (y * 13 << 8);
            mPrimary->Unlock(nullptr);
        }
        for (int i = 0; i < 20; ++i)
        {
            MSG message;
            // PM_NOREMOVE leaves a message in the queue, as the call is made for the pumping it
            // does. Twenty rounds of 10 ms give the window about 200 ms before timing starts.
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            SDL_Delay(10);
        }
        mReady = true;
    }
    // Undoes the constructor in reverse: the surface goes before its DirectDraw object, the
    // exclusive level is given up while the window still exists, and the window goes last. The
    // null checks cover a constructor that returned early.
    ~Shown()
    {
        if (mPrimary)
            mPrimary->Release();
        if (mDraw)
        {
            mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL);
            mDraw->Release();
        }
        if (mWindow)
            DestroyWindow(mWindow);
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    bool Ready() const { return mReady; }
    HWND Window() const { return mWindow; }

private:
    HWND mWindow = nullptr;
    IDirectDraw* mDraw = nullptr;
    IDirectDrawSurface* mPrimary = nullptr;
    bool mReady = false;
};

bool HasDisplay(benchmark::State& state)
{
    // The order matters: without DISPLAY the video backend is not started, and IsHeadless is asked
    // only after a successful start.
    if (std::getenv("DISPLAY") == nullptr || !Video().Start() || Video().IsHeadless())
    {
        state.SkipWithError("needs a display (run under X)");
        return false;
    }
    return true;
}

// The bytes the present of area writes into a window of the display's size.
int64_t OutputBytes(bool fullScreen, const RECT& area)
{
    int displayWidth = kWidth;
    int displayHeight = kHeight;
    if (fullScreen)
    {
        SDL_DisplayMode mode;
        // This gives the desktop's own mode, even if a full-screen window has changed the current
        // one. On failure the picture's size stays in place.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        {
            displayWidth = mode.w;
            displayHeight = mode.h;
        }
    }
    const RECT out = PictureFit::Of(kWidth, kHeight, displayWidth, displayHeight).OutputArea(area);
    // RECT's right and bottom edges are exclusive, so plain differences give the size. Widening
    // the first factor makes the whole product 64-bit; an output of 64x64 at 4 bytes a pixel is
    // 16384 bytes.
    return int64_t{out.right - out.left} * (out.bottom - out.top) * 4;
}

void Present(benchmark::State& state, bool fullScreen, bool spot)
{
    if (!HasDisplay(state))
        return;
    Shown shown(fullScreen);
    if (!shown.Ready())
    {
        state.SkipWithError("no primary surface");
        return;
    }
    // The spot is {300, 200, 364, 264}: RECT holds edges, unlike the SDL_Rect in Renderer, which
    // holds a position and a size.
    const RECT area = spot ? RECT{300, 200, 300 + kSpot, 200 + kSpot} : RECT{0, 0, kWidth, kHeight};
    for (auto _ : state)
    {
        // The area is marked again in each iteration, so the timing includes the marking as well
        // as the present.
        EmulatedScreen::Instance().MarkDirty(area);
        MessagePump::Instance().PresentNow();
    }
    // Counts bytes after scaling, not those of the source picture, to match what Memcpy copies.
    state.SetBytesProcessed(state.iterations() * OutputBytes(fullScreen, area));
}

void Memcpy(benchmark::State& state, bool fullScreen, bool spot)
{
    if (!HasDisplay(state))
        return;
    const RECT area = spot ? RECT{300, 200, 300 + kSpot, 200 + kSpot} : RECT{0, 0, kWidth, kHeight};
    const int64_t bytes = OutputBytes(fullScreen, area);
    // Filling both buffers touches their memory before the loop, which keeps first-use page faults
    // out of the timing.
    std::vector<uint8_t> from(static_cast<size_t>(bytes), 1);
    std::vector<uint8_t> to(static_cast<size_t>(bytes), 2);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), static_cast<size_t>(bytes));
        // Keeps the compiler from dropping a copy whose result is not read.
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The 3D renderer path of the window before: upload, copy scaled to the
// logical size, swap.
void Renderer(benchmark::State& state, bool fullScreen, bool spot)
{
    if (!HasDisplay(state))
        return;
    SDL_Window* window =
        SDL_CreateWindow("Renderer", 0, 0, kWidth, kHeight,
                         fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0);
    // Each creation depends on the one before, so a null texture stands for a failure at any
    // stage, and the cleanup below tests each handle separately.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                               : nullptr;
    if (!texture)
    {
        state.SkipWithError("no renderer");
    }
    else
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0x336699);
        const SDL_Rect rect = {300, 200, kSpot, kSpot};
        for (auto _ : state)
        {
            if (spot)
                SDL_UpdateTexture(texture, &rect, pixels.data(), kWidth * 4);
            else
                SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
            // Scales the picture evenly and centres it: on 1920x1080 the factor is min(2.4, 1.8) =
            // 1.8, giving 1440x1080 with 240-pixel bars at the sides. It is set per frame, so its
            // cost is timed too.
            SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
}

// In these wrappers the first flag selects the full-screen window (Scaled) and the second the
// 64x64 area (Spot).
void Present_Frame_Windowed(benchmark::State& s)
{
    Present(s, false, false);
}
void Present_Spot_Windowed(benchmark::State& s)
{
    Present(s, false, true);
}
void Present_Frame_Scaled(benchmark::State& s)
{
    Present(s, true, false);
}
void Present_Spot_Scaled(benchmark::State& s)
{
    Present(s, true, true);
}
void Memcpy_Frame_Windowed(benchmark::State& s)
{
    Memcpy(s, false, false);
}
void Memcpy_Spot_Windowed(benchmark::State& s)
{
    Memcpy(s, false, true);
}
void Memcpy_Frame_Scaled(benchmark::State& s)
{
    Memcpy(s, true, false);
}
void Memcpy_Spot_Scaled(benchmark::State& s)
{
    Memcpy(s, true, true);
}
void Renderer_Frame_Windowed(benchmark::State& s)
{
    Renderer(s, false, false);
}
void Renderer_Spot_Windowed(benchmark::State& s)
{
    Renderer(s, false, true);
}
void Renderer_Frame_Scaled(benchmark::State& s)
{
    Renderer(s, true, false);
}
void Renderer_Spot_Scaled(benchmark::State& s)
{
    Renderer(s, true, true);
}

} // namespace

// The three ways are registered side by side for each case, so their rows can be read together.
// The "min" statistic is computed across repetitions, so it appears when the run asks for several.
BENCHMARK(Present_Frame_Windowed)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy_Frame_Windowed)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Renderer_Frame_Windowed)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Present_Spot_Windowed)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy_Spot_Windowed)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Renderer_Spot_Windowed)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Present_Frame_Scaled)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy_Frame_Scaled)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Renderer_Frame_Scaled)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Present_Spot_Scaled)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy_Spot_Scaled)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Renderer_Spot_Scaled)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
