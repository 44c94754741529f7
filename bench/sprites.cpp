// Many small sprites with alpha, the way a frame of the game is made: 10,000
// sprites of 8x8, 32x32 or 64x64 pixels at scattered places of an 800x600
// picture, drawn onto the screen path (the display's screen image, locked as
// the widget manager keeps it while it draws), onto an opaque memory image,
// onto an offscreen DDImage with alpha (a layer), and by pixman and SDL2 for
// the same pixels. One iteration draws all 10,000. Our screen and memory
// pictures are compared with pixman's afterwards ("max_diff", the largest
// difference of a colour channel; sprites overlap, so roundings add up).

#include "bench/BenchDisplay.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <pixman.h>
#include <vector>

#include <cstring>
#include <random>

using namespace Vela;
using namespace BenchDisplay;

namespace
{

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kCount = kWidth * kHeight;
constexpr int32_t kSprites = 10000;
constexpr uint32_t kTolerance = 8;

Screen& TheScreen()
{
    static Screen* screen = new Screen(kWidth, kHeight);
    return *screen;
}

struct Place
{
    int32_t mX;
    int32_t mY;
};

// The same scattered places for every drawer, each sprite wholly inside.
std::vector<Place> Places(int32_t side)
{
    std::mt19937 random(static_cast<uint32_t>(side));
    std::vector<Place> places(kSprites);
    for (Place& place : places)
        place = {static_cast<int32_t>(random() % (kWidth - side + 1)),
                 static_cast<int32_t>(random() % (kHeight - side + 1))};
    return places;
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

void Count(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void Check(benchmark::State& state, uint32_t difference)
{
    state.counters["max_diff"] = difference;
    if (difference > kTolerance)
        state.SkipWithError("the picture differs from pixman's");
}

// pixman's picture of the sprites over the opaque background.
std::vector<uint32_t> PixmanPicture(int32_t side)
{
    std::vector<uint32_t> sprite = Premultiplied(SpritePixels(side, side));
    std::vector<uint32_t> dest = Premultiplied(OpaqueBackground());
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, sprite.data(), side * 4);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dest.data(), kWidth * 4);
    for (const Place& place : Places(side))
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, place.mX,
                                 place.mY, side, side);
    pixman_image_unref(target);
    pixman_image_unref(source);
    for (uint32_t& p : dest)
        p &= 0xffffff;
    return dest;
}

void Sprites_Pixman(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<Place> places = Places(side);
    std::vector<uint32_t> sprite = Premultiplied(SpritePixels(side, side));
    const std::vector<uint32_t> background = Premultiplied(OpaqueBackground());
    std::vector<uint32_t> dest = background;
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, sprite.data(), side * 4);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, dest.data(), kWidth * 4);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(dest.data(), background.data(), kCount * 4);
        state.ResumeTiming();
        for (const Place& place : places)
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, place.mX,
                                     place.mY, side, side);
    }
    Count(state);
    pixman_image_unref(target);
    pixman_image_unref(source);
}

void Sprites_SDL(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<Place> places = Places(side);
    std::vector<uint32_t> sprite = SpritePixels(side, side);
    std::vector<uint32_t> dest = OpaqueBackground();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(sprite.data(), side, side, 32,
                                                             side * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(dest.data(), kWidth, kHeight, 32,
                                                             kWidth * 4, SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(dest.data(), OpaqueBackground().data(), kCount * 4);
        state.ResumeTiming();
        for (const Place& place : places)
        {
            SDL_Rect to = {place.mX, place.mY, side, side};
            SDL_BlitSurface(source, nullptr, target, &to);
        }
    }
    Count(state);
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
}

// Draws the sprites onto image with image->Blt, as the drawing context does
// once it has clipped and translated.
void Draw(MemoryImage* image, MemoryImage* sprite, const std::vector<Place>& places, int32_t side)
{
    const Rect whole(0, 0, side, side);
    for (const Place& place : places)
        image->Blt(sprite, place.mX, place.mY, whole, Color::White, DrawMode_Normal);
}

void Sprites_Screen(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    Screen& screen = TheScreen();
    if (!screen.Ready())
    {
        state.SkipWithError("no display");
        return;
    }
    const std::vector<Place> places = Places(side);
    DDImage sprite(screen.Display());
    const std::vector<uint32_t> pixels = SpritePixels(side, side);
    sprite.SetBits(pixels.data(), side, side);
    DDImage* image = screen.Image();
    for (auto _ : state)
    {
        state.PauseTiming();
        screen.Put(OpaqueBackground());
        image->LockSurface();
        state.ResumeTiming();
        Draw(image, &sprite, places, side);
        state.PauseTiming();
        image->UnlockSurface();
        state.ResumeTiming();
    }
    Count(state);
    screen.Put(OpaqueBackground());
    Draw(image, &sprite, places, side);
    Check(state, MaxChannelDifference(screen.Get(), PixmanPicture(side)));
}

void Sprites_Memory(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<Place> places = Places(side);
    MemoryImage sprite(nullptr);
    const std::vector<uint32_t> pixels = SpritePixels(side, side);
    sprite.SetBits(pixels.data(), side, side);
    MemoryImage image(nullptr);
    image.SetBits(OpaqueBackground().data(), kWidth, kHeight);
    for (auto _ : state)
    {
        state.PauseTiming();
        image.SetBits(OpaqueBackground().data(), kWidth, kHeight);
        state.ResumeTiming();
        Draw(&image, &sprite, places, side);
    }
    Count(state);
    image.SetBits(OpaqueBackground().data(), kWidth, kHeight);
    Draw(&image, &sprite, places, side);
    std::vector<uint32_t> ours(image.GetBits(), image.GetBits() + kCount);
    for (uint32_t& p : ours)
        p &= 0xffffff;
    Check(state, MaxChannelDifference(ours, PixmanPicture(side)));
}

// An offscreen DDImage whose pixels have alpha: drawn in memory, its alpha
// flags kept for the next draw.
void Sprites_Layer(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    Screen& screen = TheScreen();
    const std::vector<Place> places = Places(side);
    DDImage sprite(screen.Display());
    const std::vector<uint32_t> pixels = SpritePixels(side, side);
    sprite.SetBits(pixels.data(), side, side);
    DDImage layer(screen.Display());
    for (auto _ : state)
    {
        state.PauseTiming();
        layer.SetBits(AlphaBackground().data(), kWidth, kHeight);
        state.ResumeTiming();
        Draw(&layer, &sprite, places, side);
    }
    Count(state);
}

// Repetitions of a run on a shared machine are compared by their fastest.
double Fastest(const std::vector<double>& times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

// The same pixels onto a plain memory image with alpha: what the layer's
// draws cost without its flags to keep.
void Sprites_MemoryWithAlpha(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::vector<Place> places = Places(side);
    MemoryImage sprite(nullptr);
    const std::vector<uint32_t> pixels = SpritePixels(side, side);
    sprite.SetBits(pixels.data(), side, side);
    MemoryImage image(nullptr);
    for (auto _ : state)
    {
        state.PauseTiming();
        image.SetBits(AlphaBackground().data(), kWidth, kHeight);
        state.ResumeTiming();
        Draw(&image, &sprite, places, side);
    }
    Count(state);
}

} // namespace

BENCHMARK(Sprites_Screen)
    ->ComputeStatistics("min", Fastest)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Sprites_Memory)
    ->ComputeStatistics("min", Fastest)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Sprites_Layer)
    ->ComputeStatistics("min", Fastest)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Sprites_MemoryWithAlpha)
    ->ComputeStatistics("min", Fastest)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Sprites_Pixman)
    ->ComputeStatistics("min", Fastest)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Sprites_SDL)
    ->ComputeStatistics("min", Fastest)
    ->Arg(8)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
