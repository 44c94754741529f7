// Software pixel kernels against SDL2 and pixman on 800x600 32-bit images,
// and the 16-bit screen's kernels: the per-layout templates against the row
// kernels, the reference and the processor's fastest.
//
// Each operation is run by our MemoryImage, by SDL2 and by pixman on the same
// pictures, so one run gives the ratios. SDL and our images are straight
// (not premultiplied) 0xAARRGGBB; pixman works premultiplied, so its inputs
// are premultiplied copies of the same pictures. SDL has no blended fill on a
// surface (SDL_FillRect only stores), so its blended fill is the software
// renderer's SDL_RenderFillRect with BLEND, which is what SDL offers for it.

#include "bench/KernelRow.h"
#include "framework/display/FixedPixelFormat.h"
#include "framework/display/SurfaceBlitKernels.h"
#include "framework/display/SurfaceFillKernels.h"
#include "framework/display/SurfaceRowKernels.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/VisibleSpans.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace Vela;

namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// 480000 pixels. Buffers, copies and item counts of the full-screen benchmarks all use this one
// number, which keeps their rates comparable.
constexpr int kCount = kWidth * kHeight;

// A sprite-like picture: opaque middle, a soft partially transparent ring,
// transparent corners, colours varying across it.
std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(kCount);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            // Distances are scaled by half the width and half the height, so r = 1 is an ellipse
            // touching the picture's edges, and the corners lie at about 1.41.
            const double dx = (x - kWidth / 2) / (kWidth / 2.0);
            const double dy = (y - kHeight / 2) / (kHeight / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            // Alpha falls linearly across the ring: 255 at r = 0.5, 127 at 0.75 and 0 at 1. The
            // picture thus has long opaque and transparent runs as well as pixels that need real
            // blending.
            const uint32_t alpha = r < 0.5   ? 255
                                   : r > 1.0 ? 0
                                             : static_cast<uint32_t>((1.0 - r) * 2 * 255);
            pixels[y * kWidth + x] =
                alpha << 24 | (x & 0xff) << 16 | (y & 0xff) << 8 | ((x + y) & 0xff);
        }
    }
    return pixels;
}

// Only the alpha is changed, so the opaque benchmarks use the same colours as the sprite ones,
// including those under the transparent corners.
std::vector<uint32_t> OpaquePixels()
{
    std::vector<uint32_t> pixels = SpritePixels();
    for (uint32_t& p : pixels)
        p |= 0xff000000;
    return pixels;
}

// With a mask of 0 the alphas cycle through 0x00, 0x40, 0x80 and 0xC0 from pixel to pixel; with
// 0xff000000 the OR makes all of them 255.
std::vector<uint32_t> Background(uint32_t alphaMask)
{
    std::vector<uint32_t> pixels(kCount);
    for (int i = 0; i < kCount; ++i)
        pixels[i] = (0x40000000u * (i % 4) | alphaMask) | ((i * 7) & 0xffffff);
    return pixels;
}

// Each channel becomes channel * alpha / 255, rounded down: 200 at alpha 128 gives 100. Alpha
// itself is kept, and pixels at alpha 255 come out unchanged.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> out(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t a = p >> 24;
        const uint32_t r = ((p >> 16) & 0xff) * a / 255;
        const uint32_t g = ((p >> 8) & 0xff) * a / 255;
        const uint32_t b = (p & 0xff) * a / 255;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return out;
}

// Whether the destination has alpha of its own. The choice decides the background's pixels and, in
// the runners below, the alpha flags or the pixman format.
enum class Dest
{
    Opaque,
    WithAlpha
};

std::vector<uint32_t> DestPixels(Dest dest)
{
    return Background(dest == Dest::Opaque ? 0xff000000 : 0);
}

// Our images.

void VelaBlit(benchmark::State& state, const std::vector<uint32_t>& sourcePixels, Dest destKind,
              int32_t drawMode)
{
    MemoryImage source(nullptr);
    source.SetBits(sourcePixels.data(), kWidth, kHeight);
    const std::vector<uint32_t> background = DestPixels(destKind);
    MemoryImage dest(nullptr);
    dest.SetBits(background.data(), kWidth, kHeight);
    // Only the opaque destination has its alpha flags forced to false, stating that it holds no
    // transparency; the other one is left to its own flags.
    if (destKind == Dest::Opaque)
        dest.SetForcedAlphaFlags(false, false);
    for (auto _ : state)
    {
        // Restoring the background is kept out of the time. Without it every blit would land on
        // the result of the last one, and an additive blit would soon be adding to saturated
        // pixels.
        state.PauseTiming();
        std::memcpy(dest.GetBits(), background.data(), kCount * 4);
        state.ResumeTiming();
        dest.Blt(&source, 0, 0, Rect(0, 0, kWidth, kHeight), Color::White, drawMode);
        benchmark::DoNotOptimize(dest.mBits);
    }
    // Items are pixels, as in the SDL and pixman runners, so the reported rates can be divided by
    // each other directly.
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(BenchDisplay::KernelRow());
}

// Same steps as the blit, with a fill of (200, 100, 50) at alpha 128. The SDL and pixman fills use
// the same colour, so the three do equal work.
void VelaFill(benchmark::State& state)
{
    const std::vector<uint32_t> background = DestPixels(Dest::Opaque);
    MemoryImage dest(nullptr);
    dest.SetBits(background.data(), kWidth, kHeight);
    dest.SetForcedAlphaFlags(false, false);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(dest.GetBits(), background.data(), kCount * 4);
        state.ResumeTiming();
        dest.FillRect(Rect(0, 0, kWidth, kHeight), Color(200, 100, 50, 128), DrawMode_Normal);
        benchmark::DoNotOptimize(dest.mBits);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(BenchDisplay::KernelRow());
}

// SDL2 surfaces.

SDL_Surface* SdlSurface(std::vector<uint32_t>& pixels)
{
    // The surface works on the vector's memory and does not copy it. The vector must outlive the
    // surface and must not reallocate; the pitch is 800 * 4 = 3200 bytes.
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWidth, kHeight, 32, kWidth * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

// The source is taken by value because SDL wants a writable pointer, while the callers pass
// pictures that are shared and constant.
void SdlBlit(benchmark::State& state, std::vector<uint32_t> sourcePixels, Dest destKind,
             SDL_BlendMode mode)
{
    const std::vector<uint32_t> background = DestPixels(destKind);
    std::vector<uint32_t> destPixels = background;
    SDL_Surface* source = SdlSurface(sourcePixels);
    SDL_Surface* dest = SdlSurface(destPixels);
    // In SDL the blend mode belongs to the source surface and governs how it is drawn onto others,
    // so the destination needs none.
    SDL_SetSurfaceBlendMode(source, mode);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Copies into the existing buffer, which the destination surface points at, so the surface
        // stays valid through all iterations.
        std::memcpy(destPixels.data(), background.data(), kCount * 4);
        state.ResumeTiming();
        SDL_BlitSurface(source, nullptr, dest, nullptr);
        benchmark::DoNotOptimize(destPixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    // Freeing these surfaces leaves the pixels alone; they belong to the vectors, which go at the
    // end of the function.
    SDL_FreeSurface(dest);
    SDL_FreeSurface(source);
}

void SdlFill(benchmark::State& state)
{
    const std::vector<uint32_t> background = DestPixels(Dest::Opaque);
    std::vector<uint32_t> destPixels = background;
    SDL_Surface* dest = SdlSurface(destPixels);
    // The software renderer draws straight into the surface's pixels, so the fill ends up in
    // destPixels.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(dest);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 200, 100, 50, 128);
    const SDL_Rect rect = {0, 0, kWidth, kHeight};
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(destPixels.data(), background.data(), kCount * 4);
        state.ResumeTiming();
        SDL_RenderFillRect(renderer, &rect);
        // SDL may queue render commands instead of running them at once. The flush makes the fill
        // happen inside the timed part and before the next background copy.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(destPixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    // The renderer goes first because it still refers to the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(dest);
}

// pixman, premultiplied.

pixman_image_t* PixmanImage(std::vector<uint32_t>& pixels, pixman_format_code_t format)
{
    // pixman uses the caller's pixels in place, so the vector must outlive the image. The stride
    // is given in bytes.
    return pixman_image_create_bits(format, kWidth, kHeight, pixels.data(), kWidth * 4);
}

// An opaque destination is x8r8g8b8 unless asked otherwise: pixman's fast
// add needs a8r8g8b8, which gives the same colours on opaque pixels.
void PixmanBlit(benchmark::State& state, const std::vector<uint32_t>& straightSource, Dest destKind,
                pixman_op_t op, pixman_format_code_t sourceFormat,
                pixman_format_code_t opaqueFormat = PIXMAN_x8r8g8b8)
{
    // Both conversions happen before the loop, so pixman is not charged for them. On an opaque
    // background the conversion changes nothing, as c * 255 / 255 is c.
    std::vector<uint32_t> sourcePixels = Premultiplied(straightSource);
    const std::vector<uint32_t> background = Premultiplied(DestPixels(destKind));
    std::vector<uint32_t> destPixels = background;
    pixman_image_t* source = PixmanImage(sourcePixels, sourceFormat);
    pixman_image_t* dest =
        PixmanImage(destPixels, destKind == Dest::Opaque ? opaqueFormat : PIXMAN_a8r8g8b8);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(destPixels.data(), background.data(), kCount * 4);
        state.ResumeTiming();
        // The null argument is the mask; the six zeros are the source, mask and destination
        // offsets.
        pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(destPixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    pixman_image_unref(dest);
    pixman_image_unref(source);
}

// The colour has to be premultiplied by hand and widened to 16 bits: 200 * 128 / 255 is 100, and
// 100 * 257 is 25700. Multiplying by 257 maps 255 to exactly 65535.
void PixmanFill(benchmark::State& state)
{
    const std::vector<uint32_t> background = Premultiplied(DestPixels(Dest::Opaque));
    std::vector<uint32_t> destPixels = background;
    pixman_image_t* dest = PixmanImage(destPixels, PIXMAN_x8r8g8b8);
    // (200, 100, 50) at alpha 128, premultiplied, 16 bits per channel.
    const pixman_color_t color = {200 * 128 / 255 * 257, 100 * 128 / 255 * 257,
                                  50 * 128 / 255 * 257, 128 * 257};
    const pixman_rectangle16_t rect = {0, 0, kWidth, kHeight};
    for (auto _ : state)
    {
        state.PauseTiming();
        std::memcpy(destPixels.data(), background.data(), kCount * 4);
        state.ResumeTiming();
        // OVER is needed because the colour is translucent; it keeps the uncovered share of the
        // background, as the other two fills do.
        pixman_image_fill_rectangles(PIXMAN_OP_OVER, dest, &color, 1, &rect);
        benchmark::DoNotOptimize(destPixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    pixman_image_unref(dest);
}

// Built on first use and then kept for the program's life. The library may call a benchmark
// function several times to settle the iteration count, and this spares computing the picture each
// time.
const std::vector<uint32_t>& Sprite()
{
    static const std::vector<uint32_t> pixels = SpritePixels();
    return pixels;
}

const std::vector<uint32_t>& Opaque()
{
    static const std::vector<uint32_t> pixels = OpaquePixels();
    return pixels;
}

// Normal blit of a partially transparent image onto an opaque destination
// (the screen's case).
void NormalBlit_Vela(benchmark::State& s)
{
    VelaBlit(s, Sprite(), Dest::Opaque, 0);
}
void NormalBlit_SDL(benchmark::State& s)
{
    SdlBlit(s, Sprite(), Dest::Opaque, SDL_BLENDMODE_BLEND);
}
void NormalBlit_Pixman(benchmark::State& s)
{
    PixmanBlit(s, Sprite(), Dest::Opaque, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8);
}

// The same onto a destination with its own alpha (an offscreen image).
void NormalBlitAlphaDest_Vela(benchmark::State& s)
{
    VelaBlit(s, Sprite(), Dest::WithAlpha, 0);
}
void NormalBlitAlphaDest_SDL(benchmark::State& s)
{
    SdlBlit(s, Sprite(), Dest::WithAlpha, SDL_BLENDMODE_BLEND);
}
void NormalBlitAlphaDest_Pixman(benchmark::State& s)
{
    PixmanBlit(s, Sprite(), Dest::WithAlpha, PIXMAN_OP_OVER, PIXMAN_a8r8g8b8);
}

// Additive blit of the partially transparent image.
void AdditiveBlit_Vela(benchmark::State& s)
{
    // Draw mode 1 is the additive one, and 0 in the other blits the normal one.
    VelaBlit(s, Sprite(), Dest::Opaque, 1);
}
void AdditiveBlit_SDL(benchmark::State& s)
{
    // SDL's ADD weights the source by its alpha before adding, which matches pixman's plain ADD on
    // a premultiplied source.
    SdlBlit(s, Sprite(), Dest::Opaque, SDL_BLENDMODE_ADD);
}
void AdditiveBlit_Pixman(benchmark::State& s)
{
    PixmanBlit(s, Sprite(), Dest::Opaque, PIXMAN_OP_ADD, PIXMAN_a8r8g8b8, PIXMAN_a8r8g8b8);
}

// An opaque image onto an opaque destination.
void OpaqueBlit_Vela(benchmark::State& s)
{
    VelaBlit(s, Opaque(), Dest::Opaque, 0);
}
void OpaqueBlit_SDL(benchmark::State& s)
{
    // With blending off SDL just copies, which is the equivalent of drawing an opaque picture.
    SdlBlit(s, Opaque(), Dest::Opaque, SDL_BLENDMODE_NONE);
}
void OpaqueBlit_Pixman(benchmark::State& s)
{
    // The x8r8g8b8 source format tells pixman that there is no alpha, so OVER comes down to a
    // copy.
    PixmanBlit(s, Opaque(), Dest::Opaque, PIXMAN_OP_OVER, PIXMAN_x8r8g8b8);
}

// A translucent fill of the whole opaque destination.
void AlphaFill_Vela(benchmark::State& s)
{
    VelaFill(s);
}
void AlphaFill_SDL(benchmark::State& s)
{
    SdlFill(s);
}
void AlphaFill_Pixman(benchmark::State& s)
{
    PixmanFill(s);
}

// The 5-6-5 screen.

using Rgb565 = FixedPixelFormat<uint16_t, 0xF800, 0x7E0, 0x1F>;

// Which code draws on the 16-bit screen: the template made for the layout, or the row kernels from
// the scalar or the fast table.
enum class Way
{
    Template,
    ScalarRows,
    FastRows
};

// Anything but ScalarRows gets the fast table, Template included, so callers deal with Template
// before they come here.
const PixelKernelTable& RowsOf(Way way)
{
    return way == Way::ScalarRows ? ScalarPixelKernels() : FastPixelKernels();
}

const char* LabelOf(Way way)
{
    return way == Way::Template ? "5-6-5 template" : RowsOf(way).mName;
}

// The cast keeps the low 16 bits, so the values start over about every 9362 pixels: 9363 * 7 =
// 65541 becomes 5.
std::vector<uint16_t> Background565()
{
    std::vector<uint16_t> pixels(kCount);
    for (int i = 0; i < kCount; ++i)
        pixels[i] = static_cast<uint16_t>(i * 7);
    return pixels;
}

// The target only points at the vector's memory, so the vector must stay alive and keep its
// storage while the target is in use. The pitch is 800 * 2 = 1600 bytes.
SurfaceTarget Target565(std::vector<uint16_t>& pixels)
{
    SurfaceTarget target;
    target.mBits = reinterpret_cast<uint8_t*>(pixels.data());
    target.mPitch = kWidth * 2;
    target.mWidth = kWidth;
    target.mHeight = kHeight;
    target.mBitCount = 16;
    return target;
}

// The sprite as a 5-6-5 cache holds it: the premultiplied pixel below, the
// alpha on top, and run bytes of one alpha class (0, 255, between) each.
struct Cache565
{
    // One word per pixel: alpha in bits 24 to 31 and the 5-6-5 colour in the low 16.
    std::vector<uint32_t> mWords;
    // For each pixel, how many pixels from it onwards, itself included, share its alpha class;
    // between 1 and 255.
    std::vector<uint8_t> mRuns;
};

const Cache565& Sprite565()
{
    static const Cache565 cache = []
    {
        Cache565 made;
        // Each channel keeps its top bits: 5 of red, 6 of green, 5 of blue. A premultiplied
        // 0xFFC86432 has 25, 25 and 6 there and becomes 0xFF00CB26.
        for (uint32_t p : Premultiplied(Sprite()))
            made.mWords.push_back((p & 0xff000000) | ((p >> 19) & 0x1f) << 11 |
                                  ((p >> 10) & 0x3f) << 5 | ((p >> 3) & 0x1f));
        made.mRuns.resize(kCount);
        // Sorts a pixel as transparent (0), opaque (1) or in between (2), so two different partial
        // alphas still belong to one run.
        auto kind = [&](int i)
        {
            const uint32_t alpha = made.mWords[i] >> 24;
            return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
        };
        // Goes from right to left because a pixel's run is built from its right neighbour's. In a
        // row of 300 pixels of one class, x = 299 gets 1, x = 45 reaches 255, x = 44 starts again
        // at 1 and x = 0 ends with 45.
        for (int y = 0; y < kHeight; ++y)
            for (int x = kWidth - 1; x >= 0; --x)
            {
                const int i = y * kWidth + x;
                // The width test comes first: it stops runs at the end of the row and keeps i + 1
                // inside the arrays at the last pixel. The limit of 255 is what a byte can hold.
                const bool joins =
                    x + 1 < kWidth && kind(i + 1) == kind(i) && made.mRuns[i + 1] < 255;
                made.mRuns[i] = static_cast<uint8_t>(joins ? made.mRuns[i + 1] + 1 : 1);
            }
        return made;
    }();
    return cache;
}

// The menu's dimming of the whole screen.
void DimFill565(benchmark::State& state, Way way)
{
    const std::vector<uint16_t> background = Background565();
    std::vector<uint16_t> pixels = background;
    const SurfaceTarget target = Target565(pixels);
    const SurfaceChannels channels;
    const SurfaceColor color(Color(200, 100, 50, 128));
    // The colour's share of the blend is the same for every pixel, so it is worked out once. The
    // row kernels take it ready made, along with 256 - mAlpha as the weight of the background.
    const uint32_t value = SurfaceFill::BlendConstant(Rgb565(target, channels), color);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Both vectors have the same size, so the assignment reuses the existing storage and the
        // pointer held by target stays good.
        pixels = background;
        state.ResumeTiming();
        // The template gets the whole rectangle in one call, while a row kernel is called once for
        // each of the 600 rows; that call overhead is part of what is measured.
        if (way == Way::Template)
            SurfaceFill::Blend<Rgb565>(target, channels, Rect(0, 0, kWidth, kHeight), color);
        else
            for (int y = 0; y < kHeight; ++y)
                RowsOf(way).mSurface16Fill[Surface16_565](pixels.data() + y * kWidth, kWidth, value,
                                                          256 - color.mAlpha);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(LabelOf(way));
}

// A tinted picture, as the text's glyphs are drawn.
void ColoredRuns565(benchmark::State& state, Way way)
{
    // Same frame as the dimming fill, but with the cached sprite as source and a tint colour at
    // full alpha, so the transparency comes from the sprite alone.
    const Cache565& cache = Sprite565();
    const std::vector<uint16_t> background = Background565();
    std::vector<uint16_t> pixels = background;
    const SurfaceTarget target = Target565(pixels);
    const SurfaceChannels channels;
    const SurfaceColor color(Color(255, 220, 90, 255));
    // The source points into the cache, which lives as long as the program. Its spans are not set
    // here, unlike in the glyph benchmark.
    SurfaceSource source;
    source.mWords = cache.mWords.data();
    source.mRuns = cache.mRuns.data();
    source.mWidth = kWidth;
    source.mHeight = kHeight;
    // The tint is converted once to the form the row kernels expect, outside the timing.
    const KernelColor rowColor = SurfaceRows::RowColor(color);
    for (auto _ : state)
    {
        state.PauseTiming();
        pixels = background;
        state.ResumeTiming();
        // The template is given the source with its run bytes and can work by runs; the row
        // kernels receive just the words of one row, its width and the tint.
        if (way == Way::Template)
            SurfaceBlit::RunsColored<Rgb565, DirectSourceWords, false>(
                target, channels, source, 0, 0, Rect(0, 0, kWidth, kHeight), color);
        else
            for (int y = 0; y < kHeight; ++y)
                RowsOf(way).mSurface16[Surface16_565][Surface16_OverColored](
                    pixels.data() + y * kWidth, cache.mWords.data() + y * kWidth, kWidth, rowColor);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.SetLabel(LabelOf(way));
}

// Tinted glyphs all over the screen: a ring 14 x 18 whose rows have short
// visible spans, with soft edges, drawn at 50 x 30 places.
void Glyphs565(benchmark::State& state, Way way)
{
    constexpr int32_t kGlyphWidth = 14;
    constexpr int32_t kGlyphHeight = 18;
    std::vector<uint32_t> words;
    std::vector<uint8_t> runs;
    for (int32_t y = 0; y < kGlyphHeight; ++y)
        for (int32_t x = 0; x < kGlyphWidth; ++x)
        {
            // The centre (6.5, 8.5) is the middle of a 14 x 18 grid counted from 0, and the radii
            // of 6 and 8 make the ring an upright ellipse.
            const double dx = (x - 6.5) / 6.0;
            const double dy = (y - 8.5) / 8.0;
            // The distance from the ring's line at radius 0.8, times 6. Up to 0.5 the pixel is
            // opaque and beyond 1.5 it is transparent; at 1.0 the alpha is 127. The middle, at a
            // radius of about 0.1, comes out near 4 and stays empty.
            const double edge = std::fabs(std::sqrt(dx * dx + dy * dy) - 0.8) * 6;
            const uint32_t alpha = edge < 0.5   ? 255
                                   : edge > 1.5 ? 0
                                                : static_cast<uint32_t>((1.5 - edge) * 255);
            // A white glyph, premultiplied: the 5-bit level follows the alpha and is doubled for
            // the 6-bit green. Alpha 127 gives level 15 and green 30.
            const uint32_t level = (alpha * 0x1f) / 255;
            words.push_back(alpha << 24 | level << 11 | (level * 2) << 5 | level);
            // A run of 1 speaks only for its own pixel, so it is right whatever the neighbours
            // are.
            runs.push_back(1);
        }
    // The spans are worked out once from the words. The source keeps a plain pointer to them, so
    // this owner has to live until the loop is over.
    const std::unique_ptr<VisibleSpans> spans =
        VisibleSpans::Of(words.data(), kGlyphWidth, kGlyphHeight);
    SurfaceSource source;
    source.mWords = words.data();
    source.mRuns = runs.data();
    source.mSpans = spans.get();
    source.mWidth = kGlyphWidth;
    source.mHeight = kGlyphHeight;
    // The background is not restored between iterations here; the glyphs are drawn over those of
    // the previous pass, and no pause is needed in the timing.
    std::vector<uint16_t> pixels = Background565();
    const SurfaceTarget target = Target565(pixels);
    const SurfaceChannels channels;
    const SurfaceColor color(Color(255, 220, 90, 255));
    const Rect glyph(0, 0, kGlyphWidth, kGlyphHeight);
    for (auto _ : state)
    {
        // The bounds keep whole glyphs on the screen: y runs from 0 to 580 in 30 steps and x from
        // 0 to 784 in 50, which makes 1500 glyphs per iteration.
        for (int32_t y = 0; y + kGlyphHeight <= kHeight; y += 20)
            for (int32_t x = 0; x + kGlyphWidth <= kWidth; x += 16)
            {
                // The second branch goes through the complete row blit, with position and clipping
                // per glyph, and does not consult way for a table. That is why this benchmark is
                // registered without ScalarRows.
                if (way == Way::Template)
                    SurfaceBlit::RunsColored<Rgb565, DirectSourceWords, false>(
                        target, channels, source, x, y, glyph, color);
                else
                    SurfaceRows::Blit16<Surface16_565, Surface16_OverColored, DirectSourceWords>(
                        target, channels, source, x, y, glyph, color);
            }
        benchmark::DoNotOptimize(pixels.data());
    }
    // Items are glyphs here, 50 * 30 per iteration, so this rate cannot be set against the pixel
    // rates of the other benchmarks.
    state.SetItemsProcessed(state.iterations() * (kWidth / 16) * (kHeight / 20));
    state.SetLabel(LabelOf(way));
}

} // namespace

// Registered in groups of three, one per library for the same operation, so that the rows to
// compare stand together in the output.
BENCHMARK(NormalBlit_Vela);
BENCHMARK(NormalBlit_SDL);
BENCHMARK(NormalBlit_Pixman);
BENCHMARK(NormalBlitAlphaDest_Vela);
BENCHMARK(NormalBlitAlphaDest_SDL);
BENCHMARK(NormalBlitAlphaDest_Pixman);
BENCHMARK(AdditiveBlit_Vela);
BENCHMARK(AdditiveBlit_SDL);
BENCHMARK(AdditiveBlit_Pixman);
BENCHMARK(OpaqueBlit_Vela);
BENCHMARK(OpaqueBlit_SDL);
BENCHMARK(OpaqueBlit_Pixman);
BENCHMARK(AlphaFill_Vela);
BENCHMARK(AlphaFill_SDL);
BENCHMARK(AlphaFill_Pixman);
// The second argument becomes the suffix of the benchmark's name, and the third is passed on as
// way.
BENCHMARK_CAPTURE(DimFill565, Template, Way::Template);
BENCHMARK_CAPTURE(DimFill565, ScalarRows, Way::ScalarRows);
BENCHMARK_CAPTURE(DimFill565, FastRows, Way::FastRows);
BENCHMARK_CAPTURE(ColoredRuns565, Template, Way::Template);
BENCHMARK_CAPTURE(ColoredRuns565, ScalarRows, Way::ScalarRows);
BENCHMARK_CAPTURE(ColoredRuns565, FastRows, Way::FastRows);
BENCHMARK_CAPTURE(Glyphs565, Template, Way::Template);
BENCHMARK_CAPTURE(Glyphs565, FastRows, Way::FastRows);
