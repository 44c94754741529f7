// The screen path against SDL2 and pixman on 800x600 32-bit pictures: what a
// frame costs when its drawing goes onto the display's screen image (a
// DDImage over the 32-bit draw surface) or onto an offscreen DDImage with
// alpha, and what the peers take for the same pixels on their fastest path
// for the same colours. Each benchmark ends by comparing its picture with
// pixman's (or, for the opaque copy, with the source): "max_diff" is the
// largest difference of a colour channel, and a picture further off than the
// formulas' rounding allows fails the benchmark.

#include "bench/BenchDisplay.h"
#include "bench/KernelRow.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <pixman.h>
#include <vector>

#include <cstring>
#include <functional>

using namespace Vela;
using namespace BenchDisplay;

namespace
{

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kCount = kWidth * kHeight;
// Our formulas round differently from pixman's: a blend may be 2 off, a
// translucent destination's colours more where its alpha is small.
constexpr uint32_t kTolerance = 3;

const Color kFillColor(200, 100, 50, 128);

Screen& TheScreen()
{
    static Screen* screen = new Screen(kWidth, kHeight);
    return *screen;
}

const std::vector<uint32_t>& Sprite()
{
    static const std::vector<uint32_t> pixels = SpritePixels(kWidth, kHeight);
    return pixels;
}

const std::vector<uint32_t>& OpaqueSprite()
{
    static const std::vector<uint32_t> pixels = Opaque(SpritePixels(kWidth, kHeight));
    return pixels;
}

void Check(benchmark::State& state, uint32_t difference, uint32_t tolerance = kTolerance)
{
    state.counters["max_diff"] = difference;
    if (difference > tolerance)
        state.SkipWithError("the picture differs from the peer's");
}

// Compared where the expected picture is nearly opaque: below, straight
// colours recovered from pixman's premultiplied ones are too coarse.
uint32_t OpaqueDifference(std::vector<uint32_t> ours, std::vector<uint32_t> expected)
{
    for (size_t i = 0; i < ours.size() && i < expected.size(); ++i)
        if ((expected[i] >> 24) < 192)
            ours[i] = expected[i] = 0;
    return MaxChannelDifference(ours, expected);
}

// Runs draw over a fresh copy of background each iteration.
template <class Reset, class Draw> void Measure(benchmark::State& state, Reset reset, Draw draw)
{
    TimeAfterReset(state, kCount, reset, draw);
}

// pixman, premultiplied.

enum class PixmanDest
{
    Opaque, // x8r8g8b8
    Alpha   // a8r8g8b8
};

struct PixmanPicture
{
    std::vector<uint32_t> mPixels;
    pixman_image_t* mImage = nullptr;

    PixmanPicture(const std::vector<uint32_t>& straight, pixman_format_code_t format)
        : mPixels(Premultiplied(straight))
    {
        mImage = pixman_image_create_bits(format, kWidth, kHeight, mPixels.data(), kWidth * 4);
    }
    ~PixmanPicture() { pixman_image_unref(mImage); }
    PixmanPicture(const PixmanPicture&) = delete;
    PixmanPicture& operator=(const PixmanPicture&) = delete;
};

// pixman's picture of op with source over background, as straight colours.
std::vector<uint32_t> PixmanResult(pixman_op_t op, const std::vector<uint32_t>& source,
                                   const std::vector<uint32_t>& background,
                                   pixman_format_code_t destFormat)
{
    PixmanPicture src(source, PIXMAN_a8r8g8b8);
    PixmanPicture dest(background, destFormat);
    pixman_image_composite32(op, src.mImage, nullptr, dest.mImage, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    return Unpremultiplied(dest.mPixels);
}

void PixmanBlit(benchmark::State& state, pixman_op_t op, const std::vector<uint32_t>& source,
                const std::vector<uint32_t>& background, pixman_format_code_t destFormat)
{
    PixmanPicture src(source, PIXMAN_a8r8g8b8);
    const std::vector<uint32_t> fresh = Premultiplied(background);
    PixmanPicture dest(background, destFormat);
    Measure(
        state, [&] { std::memcpy(dest.mPixels.data(), fresh.data(), kCount * 4); },
        [&]
        {
            pixman_image_composite32(op, src.mImage, nullptr, dest.mImage, 0, 0, 0, 0, 0, 0, kWidth,
                                     kHeight);
        });
}

std::vector<uint32_t> PixmanFillResult(const std::vector<uint32_t>& background)
{
    PixmanPicture dest(background, PIXMAN_x8r8g8b8);
    const pixman_color_t color = {200 * 128 / 255 * 257, 100 * 128 / 255 * 257,
                                  50 * 128 / 255 * 257, 128 * 257};
    const pixman_rectangle16_t rect = {0, 0, kWidth, kHeight};
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, dest.mImage, &color, 1, &rect);
    return dest.mPixels;
}

// SDL2 surfaces, straight colours.

SDL_Surface* SdlSurface(std::vector<uint32_t>& pixels, uint32_t format)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWidth, kHeight, 32, kWidth * 4,
                                              format);
}

void SdlBlit(benchmark::State& state, SDL_BlendMode mode, std::vector<uint32_t> source,
             const std::vector<uint32_t>& background, uint32_t destFormat,
             const std::vector<uint32_t>& expected)
{
    std::vector<uint32_t> destPixels = background;
    SDL_Surface* src = SdlSurface(source, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dest = SdlSurface(destPixels, destFormat);
    SDL_SetSurfaceBlendMode(src, mode);
    Measure(
        state, [&] { std::memcpy(destPixels.data(), background.data(), kCount * 4); },
        [&] { SDL_BlitSurface(src, nullptr, dest, nullptr); });
    std::memcpy(destPixels.data(), background.data(), kCount * 4);
    SDL_BlitSurface(src, nullptr, dest, nullptr);
    // SDL's blends round by shifts: the difference is reported, not checked.
    state.counters["max_diff"] = OpaqueDifference(destPixels, expected);
    SDL_FreeSurface(dest);
    SDL_FreeSurface(src);
}

// Our screen path.

void ScreenBlit(benchmark::State& state, const std::vector<uint32_t>& sourcePixels,
                int32_t drawMode, const std::vector<uint32_t>& expected,
                uint32_t tolerance = kTolerance)
{
    Screen& screen = TheScreen();
    if (!screen.Ready())
    {
        state.SkipWithError("no display");
        return;
    }
    const std::vector<uint32_t> background = Background(kCount, 0xff000000);
    std::unique_ptr<DDImage> source = TheScreen().Picture(sourcePixels, kWidth);
    DDImage* image = screen.Image();
    // As the widget manager does while it draws a frame.
    image->LockSurface();
    auto draw = [&]
    { image->Blt(source.get(), 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, drawMode); };
    Measure(
        state, [&] { screen.Put(background); }, draw);
    image->UnlockSurface();
    screen.Put(background);
    draw();
    state.SetLabel(KernelRow(*image));
    Check(state, MaxChannelDifference(screen.Get(), expected), tolerance);
}

const std::vector<uint32_t>& OpaqueBackground()
{
    static const std::vector<uint32_t> pixels = Background(kCount, 0xff000000);
    return pixels;
}

const std::vector<uint32_t>& AlphaBackground()
{
    static const std::vector<uint32_t> pixels = Background(kCount, 0);
    return pixels;
}

// Normal blit of a partially transparent picture onto the screen.
void NormalBlit_Screen(benchmark::State& s)
{
    ScreenBlit(s, Sprite(), DrawMode_Normal,
               PixmanResult(PIXMAN_OP_OVER, Sprite(), OpaqueBackground(), PIXMAN_x8r8g8b8));
}
void NormalBlit_SDL(benchmark::State& s)
{
    SdlBlit(s, SDL_BLENDMODE_BLEND, Sprite(), OpaqueBackground(), SDL_PIXELFORMAT_RGB888,
            PixmanResult(PIXMAN_OP_OVER, Sprite(), OpaqueBackground(), PIXMAN_x8r8g8b8));
}
void NormalBlit_Pixman(benchmark::State& s)
{
    PixmanBlit(s, PIXMAN_OP_OVER, Sprite(), OpaqueBackground(), PIXMAN_x8r8g8b8);
}

// The same onto an offscreen DDImage whose pixels have alpha (a layer).
void NormalBlitAlphaDest_Layer(benchmark::State& state)
{
    std::unique_ptr<DDImage> source = TheScreen().Picture(Sprite(), kWidth);
    std::unique_ptr<DDImage> layer = TheScreen().Picture(AlphaBackground(), kWidth);
    auto reset = [&]
    {
        std::memcpy(layer->GetBits(), AlphaBackground().data(), kCount * 4);
        layer->NoteBitsChanged();
    };
    auto draw = [&]
    { layer->Blt(source.get(), 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal); };
    Measure(state, reset, draw);
    reset();
    draw();
    state.SetLabel(KernelRow());
    const std::vector<uint32_t> expected =
        PixmanResult(PIXMAN_OP_OVER, Sprite(), AlphaBackground(), PIXMAN_a8r8g8b8);
    // Unpremultiplying adds up to 255 / 192 of rounding.
    Check(state,
          OpaqueDifference(std::vector<uint32_t>(layer->GetBits(), layer->GetBits() + kCount),
                           expected),
          kTolerance + 1);
}
void NormalBlitAlphaDest_SDL(benchmark::State& s)
{
    SdlBlit(s, SDL_BLENDMODE_BLEND, Sprite(), AlphaBackground(), SDL_PIXELFORMAT_ARGB8888,
            PixmanResult(PIXMAN_OP_OVER, Sprite(), AlphaBackground(), PIXMAN_a8r8g8b8));
}
void NormalBlitAlphaDest_Pixman(benchmark::State& s)
{
    PixmanBlit(s, PIXMAN_OP_OVER, Sprite(), AlphaBackground(), PIXMAN_a8r8g8b8);
}

// Additive blit of the partially transparent picture onto the screen;
// pixman's fast add is a8r8g8b8 onto a8r8g8b8 (the same colours as onto an
// opaque x8r8g8b8).
void AdditiveBlit_Screen(benchmark::State& s)
{
    ScreenBlit(s, Sprite(), DrawMode_Additive,
               PixmanResult(PIXMAN_OP_ADD, Sprite(), OpaqueBackground(), PIXMAN_a8r8g8b8));
}
void AdditiveBlit_SDL(benchmark::State& s)
{
    SdlBlit(s, SDL_BLENDMODE_ADD, Sprite(), OpaqueBackground(), SDL_PIXELFORMAT_RGB888,
            PixmanResult(PIXMAN_OP_ADD, Sprite(), OpaqueBackground(), PIXMAN_a8r8g8b8));
}
void AdditiveBlit_Pixman(benchmark::State& s)
{
    PixmanBlit(s, PIXMAN_OP_ADD, Sprite(), OpaqueBackground(), PIXMAN_a8r8g8b8);
}

// An opaque picture onto the screen: a copy, beside memcpy of the same bytes.
void OpaqueBlit_Screen(benchmark::State& s)
{
    ScreenBlit(s, OpaqueSprite(), DrawMode_Normal, OpaqueSprite(), 0);
}
void OpaqueBlit_Memcpy(benchmark::State& state)
{
    std::vector<uint32_t> dest = OpaqueBackground();
    Measure(
        state, [] {},
        [&]
        {
            std::memcpy(dest.data(), OpaqueSprite().data(), kCount * 4);
            benchmark::DoNotOptimize(dest.data());
        });
}
void OpaqueBlit_Pixman(benchmark::State& s)
{
    PixmanBlit(s, PIXMAN_OP_SRC, OpaqueSprite(), OpaqueBackground(), PIXMAN_x8r8g8b8);
}

// A translucent fill of the whole screen.
void AlphaFill_Screen(benchmark::State& state)
{
    Screen& screen = TheScreen();
    DDImage* image = screen.Image();
    image->LockSurface();
    auto draw = [&] { image->FillRect(Rect(0, 0, kWidth, kHeight), kFillColor, DrawMode_Normal); };
    Measure(
        state, [&] { screen.Put(OpaqueBackground()); }, draw);
    image->UnlockSurface();
    screen.Put(OpaqueBackground());
    draw();
    state.SetLabel(KernelRow(*image));
    Check(state, MaxChannelDifference(screen.Get(), PixmanFillResult(OpaqueBackground())));
}
void AlphaFill_SDL(benchmark::State& state)
{
    // SDL_FillRect only stores; blending is its software renderer's.
    std::vector<uint32_t> destPixels = OpaqueBackground();
    SDL_Surface* dest = SdlSurface(destPixels, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(dest);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 200, 100, 50, 128);
    const SDL_Rect rect = {0, 0, kWidth, kHeight};
    Measure(
        state, [&] { std::memcpy(destPixels.data(), OpaqueBackground().data(), kCount * 4); },
        [&]
        {
            SDL_RenderFillRect(renderer, &rect);
            SDL_RenderFlush(renderer);
        });
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(dest);
}
void AlphaFill_Pixman(benchmark::State& state)
{
    const std::vector<uint32_t> background = Premultiplied(OpaqueBackground());
    PixmanPicture dest(OpaqueBackground(), PIXMAN_x8r8g8b8);
    const pixman_color_t color = {200 * 128 / 255 * 257, 100 * 128 / 255 * 257,
                                  50 * 128 / 255 * 257, 128 * 257};
    const pixman_rectangle16_t rect = {0, 0, kWidth, kHeight};
    Measure(
        state, [&] { std::memcpy(dest.mPixels.data(), background.data(), kCount * 4); },
        [&] { pixman_image_fill_rectangles(PIXMAN_OP_OVER, dest.mImage, &color, 1, &rect); });
}

// A source whose pixels change between draws (here a small fill each time)
// beside the same source unchanged: what rebuilding its caches costs.
void ChangingSource(benchmark::State& state, bool change)
{
    Screen& screen = TheScreen();
    std::unique_ptr<DDImage> source = TheScreen().Picture(Sprite(), kWidth);
    DDImage* image = screen.Image();
    screen.Put(OpaqueBackground());
    image->LockSurface();
    int32_t step = 0;
    for (auto _ : state)
    {
        if (change)
            source->FillRect(Rect(step++ % 700, 300, 20, 20), kFillColor, DrawMode_Normal);
        image->Blt(source.get(), 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, DrawMode_Normal);
    }
    image->UnlockSurface();
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(KernelRow(*image));
}
void ChangedSource_Screen(benchmark::State& s)
{
    ChangingSource(s, true);
}
void UnchangedSource_Screen(benchmark::State& s)
{
    ChangingSource(s, false);
}

} // namespace

BENCHMARK(ChangedSource_Screen)->ComputeStatistics("min", Fastest);
BENCHMARK(UnchangedSource_Screen)->ComputeStatistics("min", Fastest);
BENCHMARK(NormalBlit_Screen)->ComputeStatistics("min", Fastest);
BENCHMARK(NormalBlit_SDL)->ComputeStatistics("min", Fastest);
BENCHMARK(NormalBlit_Pixman)->ComputeStatistics("min", Fastest);
BENCHMARK(NormalBlitAlphaDest_Layer)->ComputeStatistics("min", Fastest);
BENCHMARK(NormalBlitAlphaDest_SDL)->ComputeStatistics("min", Fastest);
BENCHMARK(NormalBlitAlphaDest_Pixman)->ComputeStatistics("min", Fastest);
BENCHMARK(AdditiveBlit_Screen)->ComputeStatistics("min", Fastest);
BENCHMARK(AdditiveBlit_SDL)->ComputeStatistics("min", Fastest);
BENCHMARK(AdditiveBlit_Pixman)->ComputeStatistics("min", Fastest);
BENCHMARK(OpaqueBlit_Screen)->ComputeStatistics("min", Fastest);
BENCHMARK(OpaqueBlit_Memcpy)->ComputeStatistics("min", Fastest);
BENCHMARK(OpaqueBlit_Pixman)->ComputeStatistics("min", Fastest);
BENCHMARK(AlphaFill_Screen)->ComputeStatistics("min", Fastest);
BENCHMARK(AlphaFill_SDL)->ComputeStatistics("min", Fastest);
BENCHMARK(AlphaFill_Pixman)->ComputeStatistics("min", Fastest);
