// A full 800x600 frame of the play screen's typical load, drawn through the
// 3D renderer and the layer's software 3D device, beside the same frame drawn
// by the 2D path (surface kernels and memory blits), on 32- and 16-bit (565)
// displays.
//
// The frame: the stage background (opaque, 800x600), 240 translucent birds
// of 32x32 at whole positions, 60 birds at float positions, 40 turned ones,
// 120 additive 16x16 sparks, and two translucent panels. Each iteration
// draws one frame into the screen image and ends the 3D scene, as a present
// would; the frame is not shown. Items processed are frames.

#include "bench/BenchDisplay.h"
#include "framework/display/D3DInterface.h"
#include "framework/graphics/Graphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace Vela;

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kBirds = 240;
constexpr int kFloatBirds = 60;
constexpr int kTurnedBirds = 40;
constexpr int kSparks = 120;

// A bird: an opaque round body with a soft rim, transparent corners.
std::vector<uint32_t> Bird(int side, uint32_t tint)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const double r = std::hypot(x - side / 2.0 + 0.5, y - side / 2.0 + 0.5) / (side / 2.0);
            const uint32_t alpha = r < 0.75  ? 255
                                   : r > 1.0 ? 0
                                             : static_cast<uint32_t>((1.0 - r) * 4 * 255);
            pixels[static_cast<size_t>(y) * side + x] =
                alpha << 24 |
                ((tint + static_cast<uint32_t>(x * 0x050301 + y * 0x010305)) & 0xFFFFFF);
        }
    return pixels;
}

std::vector<uint32_t> Background()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<size_t>(y) * kWidth + x] =
                0xFF000000u | static_cast<uint32_t>(x * 255 / kWidth) << 16 |
                static_cast<uint32_t>(y * 255 / kHeight) << 8 |
                static_cast<uint32_t>((x ^ y) & 0x3F);
    return pixels;
}

struct Placement
{
    float x;
    float y;
    double angle;
    int kind;
};

// The display in 2D or 3D at one depth, with the frame's pictures.
class Stage
{
public:
    Stage(int depth, bool is3D) : mScreen(kWidth, kHeight, depth, is3D)
    {
        mBackground = mScreen.Picture(Background(), kWidth);
        const uint32_t tints[4] = {0x802010, 0x108020, 0x201080, 0x808010};
        for (uint32_t tint : tints)
            mBirds.push_back(mScreen.Picture(Bird(32, tint), 32));
        mSpark = mScreen.Picture(Bird(16, 0xC08040), 16);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(0.0f, kWidth - 32.0f);
        std::uniform_real_distribution<float> down(0.0f, kHeight - 32.0f);
        std::uniform_real_distribution<double> turn(0.0, 6.28);
        for (int i = 0; i < kBirds + kFloatBirds + kTurnedBirds + kSparks; ++i)
            mPlaces.push_back({across(random), down(random), turn(random), i % 4});
    }

    bool Ok() const { return mScreen.Ready(); }

    void DrawFrame()
    {
        DDImage* screen = mScreen.Image();
        // The widget manager keeps the screen locked while it draws (in 2D).
        screen->LockSurface();
        {
            Graphics g(screen);
            g.DrawImage(mBackground.get(), 0, 0);
            size_t i = 0;
            for (int n = 0; n < kBirds; ++n, ++i)
                g.DrawImage(BirdAt(i), static_cast<int>(mPlaces[i].x),
                            static_cast<int>(mPlaces[i].y));
            for (int n = 0; n < kFloatBirds; ++n, ++i)
                g.DrawImageF(BirdAt(i), mPlaces[i].x + 0.25f, mPlaces[i].y + 0.5f);
            for (int n = 0; n < kTurnedBirds; ++n, ++i)
                g.DrawImageRotated(BirdAt(i), mPlaces[i].x, mPlaces[i].y, mPlaces[i].angle);
            g.SetDrawMode(1);
            for (int n = 0; n < kSparks; ++n, ++i)
                g.DrawImage(mSpark.get(), static_cast<int>(mPlaces[i].x),
                            static_cast<int>(mPlaces[i].y));
            g.SetDrawMode(0);
            g.SetColor(Color(20, 30, 60, 160));
            g.FillRect(0, 0, kWidth, 40);
            g.FillRect(300, 250, 200, 100);
        }
        screen->UnlockSurface();
        // The present ends the scene.
        mScreen.Display()->mD3DInterface->EndSceneIfActive();
    }

private:
    DDImage* BirdAt(size_t i) { return mBirds[static_cast<size_t>(mPlaces[i].kind)].get(); }

    // First, so that the pictures go before the display.
    BenchDisplay::Screen mScreen;
    std::unique_ptr<DDImage> mBackground;
    std::vector<std::unique_ptr<DDImage>> mBirds;
    std::unique_ptr<DDImage> mSpark;
    std::vector<Placement> mPlaces;
};

void PlayFrame(benchmark::State& state, int depth, bool is3D)
{
    Stage stage(depth, is3D);
    if (!stage.Ok())
    {
        state.SkipWithError("no display");
        return;
    }
    // The first frame makes the textures.
    stage.DrawFrame();
    for (auto _ : state)
        stage.DrawFrame();
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(PlayFrame, 2D_32, 32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayFrame, 3D_32, 32, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayFrame, 2D_16, 16, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayFrame, 3D_16, 16, true)->Unit(benchmark::kMillisecond);
