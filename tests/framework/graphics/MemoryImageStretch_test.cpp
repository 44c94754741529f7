/*
 * Checks scaled drawing between images, from the clipping arithmetic up to the finished pixels.
 * The BlitGeometry test needs no application: it cuts a destination to a clip and expects the
 * matching part of the source in fractions of a texel. The others call StretchBlt with the
 * destination, source and clip rectangles in that order; its last argument chooses nearest texels
 * (true) or smooth filtering (false). Expected colours are worked out by hand from the integer
 * blend, which rounds down, so even opaque white arrives as 254 over black. The random test looks
 * only for writes past the end of the destination.
 */
#include "framework/graphics/BlitGeometry.h"
#include "tests/framework/graphics/MemoryImageTestSupport.h"

#include <random>

using namespace Vela;
using Vela::Testing::ImageTest;

using MemoryImageStretch = ImageTest;

TEST(BlitGeometry, ClipStretchRects)
{
    struct Case
    {
        const char* name;
        Rect src, clip, dest;
        bool mirror;
        bool visible;
        Rect clipped;
        FRect window;
    };
    // The destination spans x 5 to 25 and the clip starts at 10, so 5 of 20 columns go, a quarter
    // of the 10 texels. Unmirrored, the window starts at 2.5 and is 7.5 wide. Mirrored, the left
    // columns show the right end of the source, so the window keeps its start at 0 and loses its
    // end.
    const Case cases[] = {
        {"inside", Rect(0, 0, 10, 10), Rect(0, 0, 100, 100), Rect(5, 5, 20, 20), false, true,
         Rect(5, 5, 20, 20), FRect(0, 0, 10, 10)},
        {"cut on the left", Rect(0, 0, 10, 10), Rect(10, 0, 100, 100), Rect(5, 5, 20, 20), false,
         true, Rect(10, 5, 15, 20), FRect(2.5, 0, 7.5, 10)},
        {"mirrored cut on the left", Rect(0, 0, 10, 10), Rect(10, 0, 100, 100), Rect(5, 5, 20, 20),
         true, true, Rect(10, 5, 15, 20), FRect(0, 0, 7.5, 10)},
        {"outside", Rect(0, 0, 10, 10), Rect(50, 50, 10, 10), Rect(5, 5, 20, 20), false, false,
         Rect(), FRect()},
        {"empty destination", Rect(0, 0, 10, 10), Rect(0, 0, 100, 100), Rect(5, 5, 0, 20), false,
         false, Rect(), FRect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rect clipped;
        FRect window;
        const bool visible = c.mirror
                                 ? ClipStretchRectsMirror(c.src, c.clip, c.dest, clipped, window)
                                 : ClipStretchRects(c.src, c.clip, c.dest, clipped, window);
        EXPECT_EQ(visible, c.visible);
        // The output rectangles are compared only for a visible result; the callers have no use
        // for them otherwise.
        if (visible)
        {
            EXPECT_EQ(clipped, c.clipped);
            EXPECT_EQ(window, c.window);
        }
    }
}

TEST_F(MemoryImageStretch, FastStretchPicksNearestTexels)
{
    // Over black the opaque blue gives (255 x 255) >> 8 = 254 = 0xfe, and the half-transparent red
    // (255 x 128) >> 8 = 127 = 0x7f.
    auto source = MakeImage(2, 1, {0xff0000ff, 0x80ff0000});
    auto dest = MakeImage(4, 1, std::vector<uint32_t>(4, 0xff000000));
    dest->StretchBlt(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1),
                     Color::White, DrawMode_Normal, true);
    // Columns 0, 0, 1, 1; the second texel blends over opaque black (w = 128).
    EXPECT_EQ(Pixels(*dest),
              (std::vector<uint32_t>{0xff0000fe, 0xff0000fe, 0xff7f0000, 0xff7f0000}));

    // Transparent texels are skipped; the change is noted all the same.
    auto clear = MakeImage(1, 1, {0x00ffffff});
    const int32_t changes = dest->mChangeCount;
    dest->StretchBlt(clear.get(), Rect(0, 0, 4, 1), Rect(0, 0, 1, 1), Rect(0, 0, 4, 1),
                     Color::White, DrawMode_Normal, true);
    EXPECT_EQ(dest->mChangeCount, changes + 1);
    EXPECT_EQ(dest->GetBits()[0], 0xff0000feu);
}

TEST_F(MemoryImageStretch, FastStretchModulatesLikeTheColouredBlit)
{
    // u = (128 x 255) / 255 = 128 over opaque black: red (200 x 128 x 255) >> 16.
    auto source = MakeImage(1, 1, {0xffc8c8c8});
    auto dest = MakeImage(2, 2, std::vector<uint32_t>(4, 0xff000000));
    dest->StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2),
                     Color(255, 0, 0, 128), DrawMode_Normal, true);
    EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(4, 0xff630000));
}

TEST_F(MemoryImageStretch, SmoothStretchOfOpaqueImageOverOpaque)
{
    // Each channel ((S x 255) >> 8) + (D >> 8), alpha 255, at the same size
    // and at double size in both directions.
    const std::vector<uint32_t> pixels = {0xff64c8ff, 0xff0a141e, 0xff010203, 0xffffffff};
    auto source = MakeImage(2, 2, pixels);
    auto same = MakeImage(2, 2, std::vector<uint32_t>(4, 0xff000000));
    same->StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), Rect(0, 0, 2, 2),
                     Color::White, DrawMode_Normal, false);
    // The expected blend over black: c x 255 >> 8 is c - 1 for any channel from 1 to 255, and 0
    // stays 0. So 0x64 becomes 0x63.
    auto scale = [](uint32_t p)
    {
        auto c = [&](int shift) { return (((p >> shift) & 0xff) * 255 >> 8) << shift; };
        return 0xff000000u | c(16) | c(8) | c(0);
    };
    EXPECT_EQ(Pixels(*same), (std::vector<uint32_t>{scale(pixels[0]), scale(pixels[1]),
                                                    scale(pixels[2]), scale(pixels[3])}));

    // Growing: corner pixels keep the corner texels.
    auto source3 = MakeImage(3, 3, std::vector<uint32_t>(9, 0xff808080));
    source3->GetBits()[0] = 0xffffffff;
    // Writing through the GetBits pointer goes unnoticed by the image, so the change must be
    // reported before the image is drawn from.
    source3->NoteBitsChanged();
    auto grown = MakeImage(5, 5, std::vector<uint32_t>(25, 0xff000000));
    grown->StretchBlt(source3.get(), Rect(0, 0, 5, 5), Rect(0, 0, 3, 3), Rect(0, 0, 5, 5),
                      Color::White, DrawMode_Normal, false);
    EXPECT_EQ(grown->GetBits()[0], 0xfffefefeu);
    // The far corner shows plain grey: (128 x 255) >> 8 = 127 = 0x7f.
    EXPECT_EQ(grown->GetBits()[24], 0xff7f7f7fu);
    // Halfway between the white corner and grey: weights 128 and 129 of 257
    // give 192, blended as (192 x 255) >> 8.
    EXPECT_EQ(grown->GetBits()[1] & 0xff, 0xbfu);
}

TEST_F(MemoryImageStretch, SmoothStretchShrinksByArea)
{
    // Four texels into one: their average.
    auto source = MakeImage(2, 2, {0xff000000, 0xffffffff, 0xffffffff, 0xff000000});
    auto dest = MakeImage(1, 1, {0x00000000});
    dest->StretchBlt(source.get(), Rect(0, 0, 1, 1), Rect(0, 0, 2, 2), Rect(0, 0, 1, 1),
                     Color::White, DrawMode_Normal, false);
    // (255 x 128 x 2 x 128 + ...) >> 16 = 127 per channel; over transparent w = 255.
    EXPECT_EQ(dest->GetBits()[0], 0xff7e7e7eu);
}

TEST_F(MemoryImageStretch, RandomStretchesStayInsideBothImages)
{
    // A fixed seed repeats the same rounds on each run of a build, so a failing round can be found
    // again.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round)
    {
        const int32_t w = 1 + static_cast<int32_t>(random() % 7);
        const int32_t h = 1 + static_cast<int32_t>(random() % 7);
        std::vector<uint32_t> pixels(w * h);
        for (uint32_t& p : pixels)
            p = random();
        auto source = MakeImage(w, h, pixels);
        if (round % 4 == 0)
        {
            // At most 7 x 7 = 49 pixels, so there can never be too many colours for a palette.
            ASSERT_TRUE(source->Palettize());
        }
        auto dest = MakeImage(9, 8, std::vector<uint32_t>(72, 0x80808080));
        // The start lies inside the source and the rectangle runs to its edge, so it is at least
        // one texel wide and high.
        const int32_t sx = static_cast<int32_t>(random() % w);
        const int32_t sy = static_cast<int32_t>(random() % h);
        // Positions from -4 and sizes up to 15 let the rectangle hang over every edge of the 9 x 8
        // destination. At x = 9 it misses the image altogether.
        const Rect destRect(
            static_cast<int32_t>(random() % 14) - 4, static_cast<int32_t>(random() % 12) - 4,
            1 + static_cast<int32_t>(random() % 15), 1 + static_cast<int32_t>(random() % 15));
        // The colour follows round % 3 and the filter round % 2, so every pairing of the two comes
        // up within six rounds.
        dest->StretchBlt(source.get(), destRect, Rect(sx, sy, w - sx, h - sy), Rect(0, 0, 9, 8),
                         round % 3 ? Color::White : Color(1, 2, 3, 4), DrawMode_Normal,
                         round % 2 == 0);
        // Word 72 follows the 9 x 8 pixels; a row running on past the last one would overwrite it.
        ASSERT_EQ(dest->GetBits()[72], MemoryImage::kGuardWord);
    }
}
