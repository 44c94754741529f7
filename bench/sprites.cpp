// Many small sprites with alpha, the way a frame of the game is made: 10,000
// sprites of 8x8, 32x32 or 64x64 pixels at scattered places of an 800x600
// picture, drawn onto the screen path (the display's screen image, locked as
// the widget manager keeps it while it draws), onto an opaque memory image,
// onto an offscreen DDImage with alpha (a layer) and a memory image with the
// same alpha, and by pixman and SDL2 for the same pixels. One iteration draws
// all 10,000. The pictures over the opaque background are compared with
// pixman's afterwards ("max_diff", the largest difference of a colour channel;
// sprites overlap, so roundings add up); the layer's with the memory image's.

#include "bench/BenchDisplay.h"
#include "bench/KernelRow.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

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
constexpr uint32_t kSdlTolerance = 12;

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

// Colours only, for comparing pictures whose alpha means nothing.
std::vector<uint32_t> Colors(const uint32_t* pixels)
{
    std::vector<uint32_t> colors(pixels, pixels + kCount);
    for (uint32_t& p : colors)
        p &= 0xffffff;
    return colors;
}

void Check(benchmark::State& state, uint32_t difference, uint32_t tolerance = kTolerance)
{
    state.counters["max_diff"] = difference;
    if (difference > tolerance)
        state.SkipWithError("the picture differs from pixman's");
}

// What one drawer needs for a run of one sprite size: the sprite's places,
// its pixels, and a picture to start each iteration from.
struct Run
{
    int32_t mSide;
    std::vector<Place> mPlaces;
    std::vector<uint32_t> mSprite;

    explicit Run(const benchmark::State& state)
        : mSide(static_cast<int32_t>(state.range(0))), mPlaces(Places(mSide)),
          mSprite(SpritePixels(mSide, mSide))
    {
    }

    // Times draw() from the background each iteration, after reset() (untimed).
    template <class Reset, class DrawAll>
    void Time(benchmark::State& state, Reset reset, DrawAll draw) const
    {
        TimeAfterReset(state, kSprites, reset, draw);
    }
};

// pixman's sprites over the opaque background, premultiplied as it works.
class PixmanSprites
{
public:
    explicit PixmanSprites(const Run& run)
        : mRun(run), mSprite(Premultiplied(run.mSprite)),
          mBackground(Premultiplied(OpaqueBackground())), mDest(mBackground),
          mSource(pixman_image_create_bits(PIXMAN_a8r8g8b8, run.mSide, run.mSide, mSprite.data(),
                                           run.mSide * 4)),
          mTarget(
              pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, mDest.data(), kWidth * 4))
    {
    }
    ~PixmanSprites()
    {
        pixman_image_unref(mTarget);
        pixman_image_unref(mSource);
    }
    PixmanSprites(const PixmanSprites&) = delete;
    PixmanSprites& operator=(const PixmanSprites&) = delete;

    void Reset() { std::memcpy(mDest.data(), mBackground.data(), kCount * 4); }
    void Draw()
    {
        for (const Place& place : mRun.mPlaces)
            pixman_image_composite32(PIXMAN_OP_OVER, mSource, nullptr, mTarget, 0, 0, 0, 0,
                                     place.mX, place.mY, mRun.mSide, mRun.mSide);
    }
    std::vector<uint32_t> Picture() const { return Colors(mDest.data()); }

private:
    const Run& mRun;
    std::vector<uint32_t> mSprite;
    std::vector<uint32_t> mBackground;
    std::vector<uint32_t> mDest;
    pixman_image_t* mSource;
    pixman_image_t* mTarget;
};

// The reference picture of a run: pixman's, drawn once.
std::vector<uint32_t> PixmanPicture(const Run& run)
{
    PixmanSprites pixman(run);
    pixman.Draw();
    return pixman.Picture();
}

class SdlSprites
{
public:
    explicit SdlSprites(Run& run)
        : mRun(run), mDest(OpaqueBackground()),
          mSource(SDL_CreateRGBSurfaceWithFormatFrom(run.mSprite.data(), run.mSide, run.mSide, 32,
                                                     run.mSide * 4, SDL_PIXELFORMAT_ARGB8888)),
          mTarget(SDL_CreateRGBSurfaceWithFormatFrom(mDest.data(), kWidth, kHeight, 32, kWidth * 4,
                                                     SDL_PIXELFORMAT_RGB888))
    {
        SDL_SetSurfaceBlendMode(mSource, SDL_BLENDMODE_BLEND);
    }
    ~SdlSprites()
    {
        SDL_FreeSurface(mTarget);
        SDL_FreeSurface(mSource);
    }
    SdlSprites(const SdlSprites&) = delete;
    SdlSprites& operator=(const SdlSprites&) = delete;

    void Reset() { std::memcpy(mDest.data(), OpaqueBackground().data(), kCount * 4); }
    void Draw()
    {
        for (const Place& place : mRun.mPlaces)
        {
            SDL_Rect to = {place.mX, place.mY, mRun.mSide, mRun.mSide};
            SDL_BlitSurface(mSource, nullptr, mTarget, &to);
        }
    }
    std::vector<uint32_t> Picture() const { return Colors(mDest.data()); }

private:
    Run& mRun;
    std::vector<uint32_t> mDest;
    SDL_Surface* mSource;
    SDL_Surface* mTarget;
};

// Draws the sprites onto image with image->Blt, as the drawing context does
// once it has clipped and translated.
void Draw(MemoryImage* image, MemoryImage* sprite, const Run& run)
{
    const Rect whole(0, 0, run.mSide, run.mSide);
    for (const Place& place : run.mPlaces)
        image->Blt(sprite, place.mX, place.mY, whole, Color::White, DrawMode_Normal);
}

void Sprites_Pixman(benchmark::State& state)
{
    const Run run(state);
    PixmanSprites pixman(run);
    run.Time(
        state, [&] { pixman.Reset(); }, [&] { pixman.Draw(); });
}

void Sprites_SDL(benchmark::State& state)
{
    Run run(state);
    SdlSprites sdl(run);
    run.Time(
        state, [&] { sdl.Reset(); }, [&] { sdl.Draw(); });
    sdl.Reset();
    sdl.Draw();
    // SDL weighs by 256ths where the others divide by 255, and the
    // differences add up where many sprites overlap.
    Check(state, MaxChannelDifference(sdl.Picture(), PixmanPicture(run)), kSdlTolerance);
}

void Sprites_Screen(benchmark::State& state)
{
    Screen& screen = TheScreen();
    if (!screen.Ready())
    {
        state.SkipWithError("no display");
        return;
    }
    const Run run(state);
    DDImage sprite(screen.Display());
    sprite.SetBits(run.mSprite.data(), run.mSide, run.mSide);
    DDImage* image = screen.Image();
    // Locked before the timing starts and unlocked after it ends.
    auto reset = [&]
    {
        image->UnlockSurface();
        screen.Put(OpaqueBackground());
        image->LockSurface();
    };
    image->LockSurface();
    run.Time(state, reset, [&] { Draw(image, &sprite, run); });
    image->UnlockSurface();
    screen.Put(OpaqueBackground());
    Draw(image, &sprite, run);
    state.SetLabel(KernelRow(*image));
    Check(state, MaxChannelDifference(screen.Get(), PixmanPicture(run)));
}

// The memory image or layer's picture after one draw of a run from background.
template <class Target>
std::vector<uint32_t> DrawnOnce(Target& target, MemoryImage& sprite, const Run& run,
                                const std::vector<uint32_t>& background)
{
    target.SetBits(background.data(), kWidth, kHeight);
    Draw(&target, &sprite, run);
    return Colors(target.GetBits());
}

void Sprites_Memory(benchmark::State& state)
{
    const Run run(state);
    MemoryImage sprite(nullptr);
    sprite.SetBits(run.mSprite.data(), run.mSide, run.mSide);
    MemoryImage image(nullptr);
    run.Time(
        state, [&] { image.SetBits(OpaqueBackground().data(), kWidth, kHeight); },
        [&] { Draw(&image, &sprite, run); });
    state.SetLabel(KernelRow());
    Check(state, MaxChannelDifference(DrawnOnce(image, sprite, run, OpaqueBackground()),
                                      PixmanPicture(run)));
}

// The same pixels onto a plain memory image with alpha: what the layer's
// draws cost without its flags to keep.
void Sprites_MemoryWithAlpha(benchmark::State& state)
{
    const Run run(state);
    MemoryImage sprite(nullptr);
    sprite.SetBits(run.mSprite.data(), run.mSide, run.mSide);
    MemoryImage image(nullptr);
    run.Time(
        state, [&] { image.SetBits(AlphaBackground().data(), kWidth, kHeight); },
        [&] { Draw(&image, &sprite, run); });
    state.SetLabel(KernelRow());
}

// An offscreen DDImage whose pixels have alpha: drawn in memory, its alpha
// flags kept for the next draw. Its picture must be the memory image's.
void Sprites_Layer(benchmark::State& state)
{
    Screen& screen = TheScreen();
    const Run run(state);
    DDImage sprite(screen.Display());
    sprite.SetBits(run.mSprite.data(), run.mSide, run.mSide);
    DDImage layer(screen.Display());
    run.Time(
        state, [&] { layer.SetBits(AlphaBackground().data(), kWidth, kHeight); },
        [&] { Draw(&layer, &sprite, run); });
    state.SetLabel(KernelRow());
    MemoryImage memorySprite(nullptr);
    memorySprite.SetBits(run.mSprite.data(), run.mSide, run.mSide);
    MemoryImage memory(nullptr);
    const uint32_t difference =
        MaxChannelDifference(DrawnOnce(layer, sprite, run, AlphaBackground()),
                             DrawnOnce(memory, memorySprite, run, AlphaBackground()));
    state.counters["max_diff"] = difference;
    if (difference != 0)
        state.SkipWithError("the layer differs from the memory image");
}

void SpriteSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ComputeStatistics("min", Fastest)
        ->Arg(8)
        ->Arg(32)
        ->Arg(64)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(Sprites_Screen)->Apply(SpriteSizes);
BENCHMARK(Sprites_Memory)->Apply(SpriteSizes);
BENCHMARK(Sprites_Layer)->Apply(SpriteSizes);
BENCHMARK(Sprites_MemoryWithAlpha)->Apply(SpriteSizes);
BENCHMARK(Sprites_Pixman)->Apply(SpriteSizes);
BENCHMARK(Sprites_SDL)->Apply(SpriteSizes);
