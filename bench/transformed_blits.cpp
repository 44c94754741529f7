// Transformed drawing onto 800x600 surfaces of 32 and 16 (565) bits, beside
// the plain blit of the same pixels and beside pixman's bilinear transforms.
//
// Our draws go through Graphics onto the display's screen image, whose
// surface the widget manager keeps locked while it draws; the display runs
// over the emulated desktop without a window on screen. pixman works on
// premultiplied copies of the same pictures, with its bilinear filter and
// the OVER operator onto an a8r8g8b8 or r5g6b5 image.
//
// Large draws report destination megapixels per second; the sprite
// benchmarks draw a 32x32 sprite 10,000 times and report sprite pixels.

#include "bench/BenchDisplay.h"
#include "bench/KernelRow.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/TransformMatrix3.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace Vela;

namespace
{

// Both halves of the comparison draw on a surface of this size, so one whole-screen iteration
// counts 800 * 600 = 480,000 pixels.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprites = 10000;
constexpr int kSpriteSide = 32;
// In radians, about 17 degrees; RotatedBlit and PixmanRotated share it so that both sample the
// same slanted rows.
constexpr double kAngle = 0.3;

// A soft round picture: opaque middle, a partially transparent ring,
// transparent corners, colours varying across it.
std::vector<uint32_t> Sprite(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Runs from -1 at the left edge through 0 in the middle to just under 1: for width 32,
            // x = 0 gives -1 and x = 16 gives 0. Scaling each axis by its own half makes the round
            // shape an ellipse when the picture isn't square.
            const double dx = (x - width / 2.0) / (width / 2.0);
            const double dy = (y - height / 2.0) / (height / 2.0);
            const double r = std::sqrt(dx * dx + dy * dy);
            // The ring falls from 255 at r = 0.5 to 0 at r = 1, so it meets the middle and the
            // corners without a step; r = 0.75 gives 0.25 * 2 * 255, cut to 127.
            const uint32_t alpha = r < 0.5   ? 255
                                   : r > 1.0 ? 0
                                             : static_cast<uint32_t>((1.0 - r) * 2 * 255);
            // Colours are not multiplied by alpha and stay set even where alpha is 0, so pixman's
            // callers must pass the result through Premultiplied first. Each channel wraps at 256:
            // x = 300 gives red 44.
            pixels[static_cast<size_t>(y) * width + x] =
                alpha << 24 | (x & 0xff) << 16 | (y & 0xff) << 8 | ((x + y) & 0xff);
        }
    return pixels;
}

// The display at one depth, its screen image filled with a backdrop.
class Screen : public BenchDisplay::Screen
{
public:
    explicit Screen(int depth) : BenchDisplay::Screen(kWidth, kHeight, depth)
    {
        // Without a display there is no image to fill; RunOnScreen asks Ready() again before it
        // draws.
        if (Ready())
        {
            Graphics g(Image());
            g.SetColor(Color(40, 90, 150));
            g.FillRect(0, 0, kWidth, kHeight);
        }
    }

    // Runs the draws with the screen locked, as the widget manager draws.
    template <class Draw> void Locked(Draw draw)
    {
        // The lock, the new Graphics and the unlock are all inside the timed iteration. A fresh
        // Graphics each time means that settings made by a draw, such as linear blending or fast
        // stretching, don't carry over into the next one.
        Image()->LockSurface();
        Graphics g(Image());
        draw(g);
        Image()->UnlockSurface();
    }
};

// Works in two stages: draw(screen) is called once, untimed, to make the pictures, and returns the
// callable that Locked then runs in every timed iteration. pixels is the number credited to one
// iteration, and rotated only affects which kernel row the label names.
template <class Draw>
void RunOnScreen(benchmark::State& state, int depth, int64_t pixels, Draw draw,
                 bool rotated = false)
{
    Screen screen(depth);
    if (!screen.Ready())
    {
        state.SkipWithError("no display");
        return;
    }
    // Declared after screen and so destroyed before it: the images the callable holds are released
    // while their display still exists.
    auto setUp = draw(screen);
    // The screen isn't refilled between iterations, so each one blends over the result of the
    // last.
    for (auto _ : state)
        screen.Locked(setUp);
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetLabel(BenchDisplay::KernelRow(*screen.Image(), rotated));
}

// Whole-screen draws.

void PlainBlit(benchmark::State& state, int depth)
{
    RunOnScreen(state, depth, kWidth * kHeight,
                [](Screen& screen)
                {
                    // The shared pointer is captured by value in the returned callable, which
                    // keeps the picture alive after this setup function has returned.
                    std::shared_ptr<DDImage> source =
                        screen.Picture(Sprite(kWidth, kHeight), kWidth);
                    return [source](Graphics& g) { g.DrawImage(source.get(), 0, 0); };
                });
}

void RotatedBlit(benchmark::State& state, int depth)
{
    RunOnScreen(
        state, depth, kWidth * kHeight,
        [](Screen& screen)
        {
            std::shared_ptr<DDImage> source = screen.Picture(Sprite(kWidth, kHeight), kWidth);
            // Turned about its centre, the picture leaves the screen's corners uncovered and loses
            // its own, but the rate still counts the full screen.
            return [source](Graphics& g) { g.DrawImageRotated(source.get(), 0.0f, 0.0f, kAngle); };
        },
        true);
}

// Doubles a 400x300 picture to the whole screen; PixmanScaled is its counterpart. Fast stretching
// isn't set here, so the default of a new Graphics applies.
void SmoothStretch(benchmark::State& state, int depth)
{
    RunOnScreen(state, depth, kWidth * kHeight,
                [](Screen& screen)
                {
                    std::shared_ptr<DDImage> source =
                        screen.Picture(Sprite(kWidth / 2, kHeight / 2), kWidth / 2);
                    return [source](Graphics& g)
                    {
                        // The destination comes first, then the source: each source pixel spreads
                        // over 2x2 screen pixels.
                        g.DrawImageStretched(source.get(), Rect(0, 0, kWidth, kHeight),
                                             Rect(0, 0, kWidth / 2, kHeight / 2));
                    };
                });
}

// A textured, bilinear, alpha-blended strip of two triangles over the screen.
void TriangleStrip(benchmark::State& state, int depth)
{
    RunOnScreen(
        state, depth, kWidth * kHeight,
        [](Screen& screen)
        {
            std::shared_ptr<DDImage> source = screen.Picture(Sprite(kWidth, kHeight), kWidth);
            return [source](Graphics& g)
            {
                // Has to precede the draw, and be repeated in each iteration, because Locked hands
                // over a new Graphics every time.
                g.SetLinearBlend(true);
                // The position passed is the middle of the screen plus half a pixel, (400.5,
                // 300.5).
                g.DrawImageMatrix(source.get(), TransformMatrix3(), Rect(0, 0, kWidth, kHeight),
                                  kWidth / 2.0f + 0.5f, kHeight / 2.0f + 0.5f);
            };
        });
}

// 10,000 sprites at float positions.

struct Placement
{
    // The corner of the unrotated sprite; the angle, in radians, is used by the rotated draws
    // alone.
    float x, y;
    double angle;
};

std::vector<Placement> Placements()
{
    // The fixed seed gives Sprites and PixmanSprites the same list, so their times are for the
    // same places and angles.
    std::mt19937 random(7);
    // The margin of 48 keeps a sprite stretched to 40 pixels on the screen: from x = 752 it ends
    // at 792. A rotated sprite near 0 can still stick out by a few pixels at the left or top.
    std::uniform_real_distribution<float> x(0, kWidth - 48), y(0, kHeight - 48);
    std::uniform_real_distribution<double> angle(-3.1, 3.1);
    std::vector<Placement> placements;
    for (int i = 0; i < kSprites; ++i)
        placements.push_back({x(random), y(random), angle(random)});
    return placements;
}

// Chooses the draw for Sprites and the transform for PixmanSprites, which treats both stretched
// kinds alike because its filter is bilinear either way.
enum class SpriteDraw
{
    Plain,
    // Keeps the fraction of the position, where Plain cuts it off.
    FloatPosition,
    Rotated,
    // By nearest pixel, as the widget manager draws unaccelerated, and smoothly.
    Stretched,
    SmoothStretched
};

void Sprites(benchmark::State& state, int depth, SpriteDraw kind)
{
    // Counts the sprite's own 32 * 32 pixels, 10,240,000 an iteration, for every kind, even though
    // a stretched sprite covers 40 * 40 on the screen.
    RunOnScreen(state, depth, int64_t{kSprites} * kSpriteSide * kSpriteSide,
                [kind](Screen& screen)
                {
                    std::shared_ptr<DDImage> sprite =
                        screen.Picture(Sprite(kSpriteSide, kSpriteSide), kSpriteSide);
                    // Made during setup, so drawing the random numbers isn't timed.
                    const std::vector<Placement> placements = Placements();
                    return [sprite, placements, kind](Graphics& g)
                    {
                        // Stretches are fast when not accelerated, as the widget manager sets.
                        g.SetFastStretch(kind != SpriteDraw::SmoothStretched);
                        for (const Placement& p : placements)
                        {
                            switch (kind)
                            {
                                case SpriteDraw::Plain:
                                    // The cast cuts 12.7 to 12; as positions are never negative,
                                    // this is the same as rounding down.
                                    g.DrawImage(sprite.get(), static_cast<int32_t>(p.x),
                                                static_cast<int32_t>(p.y));
                                    break;
                                case SpriteDraw::FloatPosition:
                                    g.DrawImageF(sprite.get(), p.x, p.y);
                                    break;
                                case SpriteDraw::Rotated:
                                    g.DrawImageRotated(sprite.get(), p.x, p.y, p.angle);
                                    break;
                                case SpriteDraw::Stretched:
                                case SpriteDraw::SmoothStretched:
                                    // Enlarges 32 pixels to 40, a factor of 1.25, at a whole-pixel
                                    // corner.
                                    g.DrawImageStretched(sprite.get(),
                                                         Rect(static_cast<int32_t>(p.x),
                                                              static_cast<int32_t>(p.y), 40, 40),
                                                         Rect(0, 0, kSpriteSide, kSpriteSide));
                                    break;
                            }
                        }
                    };
                },
                kind == SpriteDraw::Rotated);
}

// pixman.

pixman_image_t* PixmanSource(std::vector<uint32_t>& pixels, int width, int height)
{
    // The image borrows the vector's memory: pixels must outlive it and must not be resized
    // meanwhile. The stride is in bytes, and the caller must unref the result.
    pixman_image_t* image =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return image;
}

struct PixmanScreen
{
    // Owns the memory that mImage points into. The destructor's body drops the image first, and
    // the vector is freed after it.
    std::vector<uint32_t> mPixels;
    pixman_image_t* mImage;

    // At 32 bits the fill is the backdrop of Screen: 40, 90, 150 is 0x28, 0x5a, 0x96. The vector
    // is sized for 32 bits at either depth, so a 565 image, with its stride of 1600 bytes, uses
    // only the first half.
    explicit PixmanScreen(int depth) : mPixels(kWidth * kHeight, 0xff285a96)
    {
        mImage =
            pixman_image_create_bits(depth == 32 ? PIXMAN_a8r8g8b8 : PIXMAN_r5g6b5, kWidth, kHeight,
                                     mPixels.data(), depth == 32 ? kWidth * 4 : kWidth * 2);
    }
    ~PixmanScreen() { pixman_image_unref(mImage); }
};

// Destination to source: rotation by angle about the centre of a
// width x height source placed at (x, y), as our rotated draw places it.
pixman_transform_t RotationAbout(double angle, double width, double height, double x, double y)
{
    pixman_f_transform_t f;
    pixman_f_transform_init_identity(&f);
    // Each call adds its step after the earlier ones, so the order matters: the sprite's centre
    // moves to the origin, the turn is made there, then the origin moves to the source's centre.
    // For 800x600 at (0, 0), destination (400, 300) becomes (0, 0), stays there and ends at (400,
    // 300).
    pixman_f_transform_translate(&f, nullptr, -(x + width / 2), -(y + height / 2));
    pixman_f_transform_rotate(&f, nullptr, std::cos(angle), std::sin(angle));
    pixman_f_transform_translate(&f, nullptr, width / 2, height / 2);
    pixman_transform_t t;
    // Rounded to pixman's 16.16 fixed point only once, after the steps were combined in doubles.
    pixman_transform_from_pixman_f_transform(&t, &f);
    return t;
}

// The whole screen drawn from a sprite of the given size through a transform.
void PixmanWholeScreen(benchmark::State& state, int depth, int width, int height,
                       const pixman_transform_t& transform)
{
    PixmanScreen screen(depth);
    std::vector<uint32_t> pixels = BenchDisplay::Premultiplied(Sprite(width, height));
    pixman_image_t* source = PixmanSource(pixels, width, height);
    // pixman keeps its own copy of the transform. Where it leads outside the source, pixels read
    // as transparent, and OVER leaves the screen as it was.
    pixman_image_set_transform(source, &transform);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, screen.mImage, 0, 0, 0, 0, 0, 0,
                                 kWidth, kHeight);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    // Released while pixels, which it borrows, is still alive.
    pixman_image_unref(source);
}

void PixmanRotated(benchmark::State& state, int depth)
{
    PixmanWholeScreen(state, depth, kWidth, kHeight, RotationAbout(kAngle, kWidth, kHeight, 0, 0));
}

void PixmanScaled(benchmark::State& state, int depth)
{
    pixman_transform_t t;
    // The transform leads from destination to source, so 0.5 enlarges twice: destination 800 reads
    // source 400.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    PixmanWholeScreen(state, depth, kWidth / 2, kHeight / 2, t);
}

void PixmanSprites(benchmark::State& state, int depth, SpriteDraw kind)
{
    PixmanScreen screen(depth);
    std::vector<uint32_t> pixels = BenchDisplay::Premultiplied(Sprite(kSpriteSide, kSpriteSide));
    // One image serves all the sprites; only its transform is replaced before each composite.
    pixman_image_t* source = PixmanSource(pixels, kSpriteSide, kSpriteSide);
    const std::vector<Placement> placements = Placements();
    for (auto _ : state)
    {
        for (const Placement& p : placements)
        {
            // Composited over the whole-pixel box around the transformed sprite.
            const int left = static_cast<int>(std::floor(p.x)) - 8;
            const int top = static_cast<int>(std::floor(p.y)) - 8;
            pixman_transform_t t;
            // Eight pixels of margin on each side. A turned 32x32 sprite has a diagonal of about
            // 45.3, so its corners reach at most 6.6 pixels beyond its unrotated edges.
            int side = kSpriteSide + 16;
            if (kind == SpriteDraw::Rotated)
            {
                // The transform starts from the box's corner, not the screen's, so the position is
                // given relative to it: x = 100.25 has left = 92 and passes 8.25.
                t = RotationAbout(p.angle, kSpriteSide, kSpriteSide, p.x - left, p.y - top);
            }
            else if (kind == SpriteDraw::Stretched || kind == SpriteDraw::SmoothStretched)
            {
                // 32 / 40 = 0.8 source pixels per destination pixel enlarges the sprite to 40.
                pixman_transform_init_scale(&t, pixman_double_to_fixed(kSpriteSide / 40.0),
                                            pixman_double_to_fixed(kSpriteSide / 40.0));
                pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(left - p.x),
                                           pixman_double_to_fixed(top - p.y));
                side = 40 + 16;
            }
            else
            {
                // For x = 100.25 and left = 92 the shift is -8.25, so the sprite begins 8.25
                // pixels into the box and keeps its fraction.
                pixman_transform_init_translate(&t, pixman_double_to_fixed(left - p.x),
                                                pixman_double_to_fixed(top - p.y));
            }
            // Setting the transform is timed with the draw, since every placement needs its own.
            pixman_image_set_transform(source, &t);
            // left and top can be as low as -8; pixman clips the box to the screen.
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, screen.mImage, 0, 0, 0, 0,
                                     left, top, side, side);
        }
    }
    // Credits 32 * 32 pixels a sprite as Sprites does, not the larger box, so the two rates can be
    // compared.
    state.SetItemsProcessed(state.iterations() * kSprites * kSpriteSide * kSpriteSide);
    pixman_image_unref(source);
}

} // namespace

// The first number is only the name's suffix, the second the depth: 565 runs at 16 bits.
BENCHMARK_CAPTURE(PlainBlit, 32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainBlit, 565, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RotatedBlit, 32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RotatedBlit, 565, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanRotated, 32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanRotated, 565, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmoothStretch, 32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SmoothStretch, 565, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanScaled, 32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanScaled, 565, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TriangleStrip, 32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TriangleStrip, 565, 16)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Sprites, Plain32, 32, SpriteDraw::Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, FloatPosition32, 32, SpriteDraw::FloatPosition)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanSprites, FloatPosition32, 32, SpriteDraw::FloatPosition)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, Rotated32, 32, SpriteDraw::Rotated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanSprites, Rotated32, 32, SpriteDraw::Rotated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, Stretched32, 32, SpriteDraw::Stretched)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanSprites, Stretched32, 32, SpriteDraw::Stretched)
    ->Unit(benchmark::kMillisecond);
// Pixman's stretched run filters bilinearly, so this is the closer match for it than the
// nearest-pixel one.
BENCHMARK_CAPTURE(Sprites, SmoothStretched32, 32, SpriteDraw::SmoothStretched)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, Plain565, 16, SpriteDraw::Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, FloatPosition565, 16, SpriteDraw::FloatPosition)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanSprites, FloatPosition565, 16, SpriteDraw::FloatPosition)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, Rotated565, 16, SpriteDraw::Rotated)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanSprites, Rotated565, 16, SpriteDraw::Rotated)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, Stretched565, 16, SpriteDraw::Stretched)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanSprites, Stretched565, 16, SpriteDraw::Stretched)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sprites, SmoothStretched565, 16, SpriteDraw::SmoothStretched)
    ->Unit(benchmark::kMillisecond);
