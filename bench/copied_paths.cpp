// Two paths off the usual frame. The present of a picture the screen cannot
// read in place (an 8-bit primary: the screen copies it for the window), for
// a whole 800x600 frame and for a 64x64 rectangle, in a window of the
// picture's size with the display-less driver. And the software 3D device's
// two-texture program (stage 1 on): a 256x256 quad into a 32-bit target,
// both stages sampling a 64x64 texture. Items processed are pixels.

#include "platform/d3d/DeviceRasterizer.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/EmulatedScreen.h"
#include "platform/module/Module.h"
#include "platform/window/MessageApi.h"
#include "platform/window/MessagePump.h"
#include "platform/window/WindowApi.h"

#include "bench/BenchStats.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace Platform;

namespace
{

// The desktop, the window and the full-frame rectangle all use this size, so the picture is
// presented without a change of scale.
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kSpot = 64;

// Before the display library starts: no window on screen.
const bool kHeadless = [] { return setenv("VELA_HEADLESS", "1", 0) == 0; }();

// Shared body of the two present benchmarks; spot chooses the small rectangle. The 8-bit desktop
// has to be set before the window and the primary surface are created, since the primary takes its
// depth from the desktop.
void PresentCopied(benchmark::State& state, bool spot)
{
    DesktopSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.bitsPerPixel = 8;
    SetDesktopSettings(settings);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "CopiedPresentBench";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "CopiedPresentBench", "Present", WS_POPUP | WS_VISIBLE, 0, 0,
                                  kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    // The creation function is looked up by name through the platform's own module calls, and a
    // null result is caught by the condition below.
    auto create = reinterpret_cast<LPDIRECTDRAWCREATEEX>(
        GetProcAddress(LoadLibraryA("ddraw.dll"), "DirectDrawCreateEx"));
    IDirectDraw7* draw = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    // DirectDraw structures carry their own size, and dwFlags names the fields that are filled in:
    // here just the capabilities.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    // The steps run from left to right and stop at the first failure, as each needs the one
    // before. Pointers not reached stay null, which the releases at the end test for.
    if (window && create &&
        create(nullptr, reinterpret_cast<void**>(&draw), IID_IDirectDraw7, nullptr) == DD_OK &&
        draw->SetCooperativeLevel(window, DDSCL_NORMAL) == DD_OK &&
        draw->CreateSurface(&desc, &primary, nullptr) == DD_OK)
    {
        // Gives the message layer five turns before timing starts; PM_NOREMOVE leaves whatever is
        // queued in place.
        MSG message;
        for (int i = 0; i < 5; ++i)
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        // Right and bottom are exclusive, so the spot is 64 x 64 = 4096 pixels and the frame
        // 480000; the item count below relies on this.
        const RECT area =
            spot ? RECT{300, 200, 300 + kSpot, 200 + kSpot} : RECT{0, 0, kWidth, kHeight};
        for (auto _ : state)
        {
            // The area is marked again before every present, so each iteration asks for the same
            // pixels to be shown.
            EmulatedScreen::Instance().MarkDirty(area);
            MessagePump::Instance().PresentNow();
        }
        state.SetItemsProcessed(state.iterations() * (area.right - area.left) *
                                (area.bottom - area.top));
    }
    else
    {
        state.SkipWithError("no primary surface");
    }
    // Released in the reverse order of creation: surface, DirectDraw object, window. The desktop
    // settings are global and are put back last, for the benchmarks that follow.
    if (primary)
        primary->Release();
    if (draw)
        draw->Release();
    if (window)
        DestroyWindow(window);
    ResetDesktopSettings();
}

void TwoTextureQuad(benchmark::State& state)
{
    constexpr int32_t kTarget = 256;
    constexpr int32_t kTexture = 64;
    std::vector<uint32_t> target(static_cast<size_t>(kTarget) * kTarget, 0x203040);
    std::vector<uint32_t> texels(static_cast<size_t>(kTexture) * kTexture);
    // The product outgrows 24 bits for later texels (4095 * 0x010203 is 0x101F2DFD), but the OR
    // sets the top byte to 0xFF regardless, so every texel is opaque.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);

    PixelState pixels;
    for (int s = 0; s < 2; ++s)
    {
        // Both stages look at the same texels through plain pointers, so the vector must outlive
        // the rasterizer. The pitch is in bytes: 64 * 4 = 256.
        TextureView& view = pixels.mTexture[s];
        view.mBits = reinterpret_cast<const uint8_t*>(texels.data());
        view.mPitch = kTexture * 4;
        view.mWidth = kTexture;
        view.mHeight = kTexture;
        view.mWrapU = view.mWrapV = true;
        pixels.mHasTexture[s] = true;
    }
    pixels.mStage1 = true;
    // Stage 0 multiplies texture by diffuse colour and takes the texture's alpha. Stage 1
    // multiplies its texture by that result and, through SELECTARG2, passes the current alpha on.
    pixels.mOps[0] = {D3DTOP_MODULATE,   D3DTA_TEXTURE, D3DTA_DIFFUSE,
                      D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT};
    pixels.mOps[1] = {D3DTOP_MODULATE,   D3DTA_TEXTURE, D3DTA_CURRENT,
                      D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT};
    DrawTarget draw;
    draw.mBits = reinterpret_cast<uint8_t*>(target.data());
    draw.mPitch = kTarget * 4;
    draw.mLayout = TargetLayout::Rgb8888;
    draw.mRight = kTarget;
    draw.mBottom = kTarget;
    StageSampling stages[2];
    // Stage 1 reads the second coordinate pair; the first stage keeps its default.
    stages[1].mCoordSet = 1;
    DeviceRasterizer rasterizer(draw, pixels, stages, D3DCULL_NONE);

    // Pixel centres lie on whole coordinates in this Direct3D convention, so corners move by half
    // a pixel: 0 to 256 becomes -0.5 to 255.5, which covers pixels 0 to 255. The second coordinate
    // pair is swapped and doubled, so stage 1 walks the texture transposed and twice as fast.
    auto corner = [](double x, double y, double u, double v)
    {
        DeviceVertex vertex;
        vertex.mX = x - 0.5;
        vertex.mY = y - 0.5;
        vertex.mDiffuse = 0xFFC08040;
        vertex.mTex[0][0] = u;
        vertex.mTex[0][1] = v;
        vertex.mTex[1][0] = v * 2;
        vertex.mTex[1][1] = u * 2;
        return vertex;
    };
    // Coordinates run to 4 in the first set and 8 in the second, which is why wrapping is on. With
    // 1 as a whole texture, 4 repeats of 64 texels over 256 pixels make one texel per pixel.
    const DeviceVertex a = corner(0, 0, 0, 0);
    const DeviceVertex b = corner(kTarget, 0, 4, 0);
    const DeviceVertex c = corner(0, kTarget, 0, 4);
    const DeviceVertex d = corner(kTarget, kTarget, 4, 4);
    for (auto _ : state)
    {
        // The two triangles share the diagonal from b to c and together cover the square. The
        // target is not refilled between iterations.
        rasterizer.Triangle(a, b, c);
        rasterizer.Triangle(b, d, c);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * kTarget * kTarget);
}

void PresentCopied_Frame(benchmark::State& s)
{
    PresentCopied(s, false);
}
void PresentCopied_Spot(benchmark::State& s)
{
    PresentCopied(s, true);
}

} // namespace

// The "min" statistic is taken over repetitions, so it shows when the program is run with more
// than one. Other load on the machine mostly adds time, which makes the fastest run the steadiest
// to compare.
BENCHMARK(PresentCopied_Frame)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentCopied_Spot)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TwoTextureQuad)
    ->ComputeStatistics("min", BenchDisplay::Fastest)
    ->Unit(benchmark::kMicrosecond);
