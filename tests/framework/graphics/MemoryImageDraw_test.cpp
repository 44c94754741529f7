/*
 * Pins down, to the exact pixel value, how a memory image fills, clears, draws lines and blits. A
 * test usually builds small images with MakeImage, forces alpha flags where a destination must
 * count as opaque, draws, and compares whole pixel lists, so a rounding change of one in a single
 * channel shows up. Table-driven cases draw on fresh images and so stay independent. Where
 * clipping matters, the word just past the last pixel is compared with kGuardWord to catch a write
 * beyond the end. The change counter is checked too, since lines and blits count refused draws
 * differently.
 */
#include "tests/framework/graphics/MemoryImageTestSupport.h"

#include <cmath>

using namespace Vela;
using Vela::Testing::ImageTest;

using MemoryImageDraw = ImageTest;

namespace
{

// Pixels of a w x h image as rows of text would be hard to read; tests name
// the few pixels that matter and check that the rest kept the background.
struct PixelAt
{
    int32_t x, y;
    // Packed as 0xAARRGGBB, so opaque Color(1, 2, 3) is 0xff010203.
    uint32_t value;
};

// Compares the whole image, row by row with the width as stride, so a stray write inside it fails
// as surely as a missing one. An entry outside the image is never compared.
void ExpectPixels(MemoryImage& image, uint32_t background, const std::vector<PixelAt>& changed)
{
    const uint32_t* bits = image.GetBits();
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        for (int32_t x = 0; x < image.GetWidth(); ++x)
        {
            uint32_t expected = background;
            // There is no early exit, so when a position is listed twice the later entry wins.
            // Tests can therefore append to a list as they draw over earlier pixels.
            for (const PixelAt& p : changed)
            {
                if (p.x == x && p.y == y)
                    expected = p.value;
            }
            EXPECT_EQ(bits[y * image.GetWidth() + x], expected) << "at " << x << ", " << y;
        }
    }
}

} // namespace

TEST_F(MemoryImageDraw, FillRectBlendsOverTheDestinationAlpha)
{
    struct Case
    {
        const char* name;
        uint32_t dest;
        Color color;
        int32_t mode;
        uint32_t result;
    };
    // Last case: the alpha becomes 64 + 128 x (255 - 64) / 255 = 159 (0x9f) rounded down. White's
    // share of that is 64 / 159, about 0.4, which lifts grey 128 to 178 (0xb2).
    const Case cases[] = {
        {"half red over transparent black", 0x00000000, Color(255, 0, 0, 128), 0, 0x80fe0000},
        {"half red over opaque black", 0xff000000, Color(255, 0, 0, 128), 0, 0xff7f0000},
        {"opaque colour replaces", 0x80123456, Color(1, 2, 3), 0, 0xff010203},
        {"alpha 0 changes nothing", 0x80123456, Color(255, 255, 255, 0), 0, 0x80123456},
        {"additive mode still blends", 0xff000000, Color(255, 0, 0, 128), 1, 0xff7f0000},
        {"quarter white over half grey", 0x80808080, Color(255, 255, 255, 64), 0, 0x9fb2b2b2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Wide enough for the vector path and its tail.
        auto image = MakeImage(7, 2, std::vector<uint32_t>(14, c.dest));
        image->FillRect(Rect(0, 0, 7, 2), c.color, c.mode);
        EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(14, c.result));
    }
}

TEST_F(MemoryImageDraw, FillAndClearTouchOnlyTheirRectangle)
{
    auto image = MakeImage(4, 3, std::vector<uint32_t>(12, 0xff102030));
    image->FillRect(Rect(1, 1, 2, 1), Color(9, 8, 7), DrawMode_Normal);
    ExpectPixels(*image, 0xff102030, {{1, 1, 0xff090807}, {2, 1, 0xff090807}});
    // Clearing stores 0 in all four channels, alpha included, rather than blending black. Column 0
    // of rows 0 and 1 changes; the filled pixel beside it at (1, 1) must survive.
    image->ClearRect(Rect(0, 0, 1, 2));
    ExpectPixels(*image, 0xff102030,
                 {{0, 0, 0}, {0, 1, 0}, {1, 1, 0xff090807}, {2, 1, 0xff090807}});

    // Empty, negative and out-of-image rectangles write nothing outside.
    for (const Rect& rect :
         {Rect(1, 1, 0, 5), Rect(1, 1, 3, -1), Rect(-5, -5, 3, 3), Rect(3, 2, 100, 100)})
        image->FillRect(rect, Color(1, 1, 1), DrawMode_Normal);
    // Of Rect(3, 2, 100, 100) only pixel (3, 2) exists, at index 2 x 4 + 3 = 11, so clipping has
    // to keep that corner instead of rejecting the whole rectangle.
    EXPECT_EQ(image->GetBits()[11], 0xff010101u);
    // Index 12 is one past the 4 x 3 pixels; a fill that ran on would overwrite the guard here.
    EXPECT_EQ(image->GetBits()[12], MemoryImage::kGuardWord);
}

TEST_F(MemoryImageDraw, StraightLinesAreFills)
{
    auto image = MakeImage(7, 4, std::vector<uint32_t>(28, 0xff000000));
    // Drawn right to left with fractional ends: 5.7 and 1.2 lose their fractions and both end
    // columns count, giving columns 1 to 5. The red stays at the full 255, where a diagonal line
    // would store 254.
    image->DrawLine(5.7, 2, 1.2, 2, Color(255, 0, 0), DrawMode_Additive);
    std::vector<PixelAt> expected;
    for (int x = 1; x <= 5; ++x)
        expected.push_back({x, 2, 0xffff0000});
    ExpectPixels(*image, 0xff000000, expected);

    image->DrawLine(6, 3, 6, 0.5, Color(0, 255, 0), DrawMode_Normal);
    // The green column is added to the red entries because the image is not reset between the two
    // lines. The end at 0.5 reaches row 0.
    for (int y = 0; y <= 3; ++y)
        expected.push_back({6, y, 0xff00ff00});
    ExpectPixels(*image, 0xff000000, expected);
}

TEST_F(MemoryImageDraw, DiagonalLines)
{
    struct Case
    {
        const char* name;
        double x1, y1, x2, y2;
        Color color;
        int32_t mode;
        uint32_t background;
        std::vector<PixelAt> pixels;
    };
    // The diagonal path stores 254, not 255, per channel for opaque white, so these expectations
    // cannot be shared with the straight lines above.
    const uint32_t w = 0xfffefefe;
    // From (0, 0) to (3, 1) the single row step falls between columns 1 and 2, whichever end comes
    // first. The translucent sums are red 100 + 20 = 120 (0x78), green 0 + 20 = 20 (0x14) and blue
    // 127 + 20 = 147 (0x93). In the additive case red 200 + 100 saturates at 255, green is 40 +
    // 100 = 140 (0x8c) and blue 40 + 128 = 168 (0xa8). Both replace the background's alpha 0x10
    // with 0xff.
    const Case cases[] = {
        {"opaque white writes 254",
         0,
         0,
         3,
         1,
         Color::White,
         0,
         0xff000000,
         {{0, 0, w}, {1, 0, w}, {2, 1, w}, {3, 1, w}}},
        {"reversed endpoints",
         3,
         1,
         0,
         0,
         Color::White,
         0,
         0xff000000,
         {{0, 0, w}, {1, 0, w}, {2, 1, w}, {3, 1, w}}},
        {"y major going left",
         2,
         0,
         0,
         3,
         Color::White,
         0,
         0xff000000,
         {{2, 0, w}, {1, 1, w}, {1, 2, w}, {0, 3, w}}},
        {"fractional start shifts the steps",
         0,
         0.9,
         3,
         1.9,
         Color::White,
         0,
         0xff000000,
         {{0, 0, w}, {1, 0, w}, {2, 1, w}, {3, 1, w}}},
        {"a minor step outside the box ends the line",
         0.5,
         0,
         3,
         2.1,
         Color::White,
         0,
         0xff000000,
         {{0, 0, w}, {1, 1, w}, {2, 2, w}}},
        // Red c1 = (128 x 200 + 128) >> 8 = 100, c2 = (100 x 255 + 127) >> 8 = 100;
        // blue c2 = 127; each D part (40 x 128 + 127) >> 8 = 20.
        {"translucent colour",
         0,
         0,
         2,
         1,
         Color(200, 0, 255, 128),
         0,
         0x10282828,
         {{0, 0, 0xff781493}, {1, 0, 0xff781493}, {2, 1, 0xff781493}}},
        // add = (128 x 200) / 255 = 100; no fractional start term, so the
        // minor step comes one column later than in the normal line.
        {"additive",
         0,
         0.9,
         3,
         1.9,
         Color(200, 200, 255, 128),
         1,
         0x10c82828,
         {{0, 0, 0xffff8ca8}, {1, 0, 0xffff8ca8}, {2, 0, 0xffff8ca8}, {3, 1, 0xffff8ca8}}},
        {"other modes draw nothing", 0, 0, 3, 1, Color::White, 2, 0xff000000, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(5, 4, std::vector<uint32_t>(20, c.background));
        const int32_t changes = image->mChangeCount;
        image->DrawLine(c.x1, c.y1, c.x2, c.y2, c.color, c.mode);
        ExpectPixels(*image, c.background, c.pixels);
        // The counter rises by exactly one per line, even for mode 2, which leaves the pixels
        // alone. Comparing with a value read after MakeImage keeps the setup out of the count.
        EXPECT_EQ(image->mChangeCount, changes + 1);
    }
}

// Endpoints may be negative, past the edge, too large for an int32_t, or NaN. Range checks must
// come before any conversion to integer, and must be written to accept what is in range: ordered
// comparisons with NaN are false, so a test for "too small or too big" would let it through.
TEST_F(MemoryImageDraw, LinesOutsideTheImageAreDropped)
{
    auto image = MakeImage(3, 3, std::vector<uint32_t>(9, 0));
    image->DrawLine(-2, -2, 5, 4, Color::White, DrawMode_Normal);
    image->DrawLine(1e300, 0, 2, 2, Color::White, DrawMode_Additive);
    image->DrawLine(0, NAN, 2, 2, Color::White, DrawMode_Normal);
    EXPECT_EQ(image->GetBits()[9], MemoryImage::kGuardWord);
}

TEST_F(MemoryImageDraw, NormalBlit)
{
    struct Case
    {
        const char* name;
        uint32_t dest;
        bool opaqueDest;
        Color color;
        std::vector<uint32_t> source, result;
    };
    // The opaque flag decides whether an opaque source pixel survives exactly. Without it the
    // blend takes 0x10 to (16 x 255) >> 8 = 15, hence 0xff0f1f2f instead of 0xff102030. In the
    // last case source alpha 128 gives (128 x 128) >> 8 = 64 (0x40), while alpha 1 scales down to
    // 0 and leaves the destination untouched.
    const Case cases[] = {
        // Opaque destination and white: copy, skip, or blend with alpha 255.
        {"runs onto opaque",
         0xff0000ff,
         true,
         Color::White,
         {0xff102030, 0x00ffffff, 0x80ff0000},
         {0xff102030, 0xff0000ff, 0xff7f007f}},
        // A destination with alpha takes the blend-over rule.
        {"white onto transparent",
         0x00000000,
         false,
         Color::White,
         {0xff102030, 0x00ffffff, 0x80ff0000},
         {0xff0f1f2f, 0x00000000, 0x80fe0000}},
        // u = 255, w = 255: red (255 x 255 x 128) >> 16 = 127, green 253, blue 0.
        {"coloured",
         0xff000000,
         true,
         Color(128, 255, 0),
         {0xffffffff, 0x00ffffff, 0xffffffff},
         {0xff7ffd00, 0xff000000, 0xff7ffd00}},
        // u = (128 x 255) / 255 = 128 over transparent: A 128, w 255.
        {"coloured translucent",
         0x00000000,
         false,
         Color(255, 255, 255, 128),
         {0xffffffff, 0x80ffffff, 0x01ffffff},
         {0x80fdfdfd, 0x40fdfdfd, 0x00000000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto source = MakeImage(3, 1, c.source);
        auto dest = MakeImage(3, 1, std::vector<uint32_t>(3, c.dest));
        // Has to precede the blit, which picks its blending rule from the destination's flags and
        // not from the 0xff alpha in its pixels alone.
        if (c.opaqueDest)
            dest->SetForcedAlphaFlags(false, false);
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), c.color, DrawMode_Normal);
        EXPECT_EQ(Pixels(*dest), c.result);

        // A palettized source gives the same picture.
        auto again = MakeImage(3, 1, std::vector<uint32_t>(3, c.dest));
        if (c.opaqueDest)
            again->SetForcedAlphaFlags(false, false);
        // Converting only after the first blit lets one source be drawn in both forms. The
        // assertion ends the test if the conversion fails, as the second comparison would then
        // prove nothing about palettes.
        ASSERT_TRUE(source->Palettize());
        again->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), c.color, DrawMode_Normal);
        EXPECT_EQ(Pixels(*again), c.result);
    }
}

TEST_F(MemoryImageDraw, BlitPlacesTheSourceRectangle)
{
    auto source = MakeImage(3, 2, {1, 2, 3, 4, 5, 6});
    // Make every source pixel opaque so that the copy is exact.
    for (int i = 0; i < 6; ++i)
        source->GetBits()[i] |= 0xff000000;
    // Writing through GetBits bypasses the drawing methods, so the change is announced by hand
    // before the blit reads the source.
    source->NoteBitsChanged();
    auto dest = MakeImage(4, 3, std::vector<uint32_t>(12, 0xff000000));
    dest->SetForcedAlphaFlags(false, false);
    // The values number the source pixels 1 to 3 and 4 to 6 by row. Starting at column 1, the 2 x
    // 2 rectangle takes 2, 3 and 5, 6, so a wrong offset or stride shows as a wrong number.
    dest->Blt(source.get(), 2, 1, Rect(1, 0, 2, 2), Color::White, DrawMode_Normal);
    ExpectPixels(*dest, 0xff000000,
                 {{2, 1, 0xff000002}, {3, 1, 0xff000003}, {2, 2, 0xff000005}, {3, 2, 0xff000006}});

    // A rectangle reaching outside either image is cut to what exists.
    dest->Blt(source.get(), 3, 2, Rect(0, 0, 3, 2), Color::White, DrawMode_Normal);
    // Only source pixel (0, 0) fits at (3, 2), so value 1 replaces the 6 left there by the
    // previous blit.
    EXPECT_EQ(dest->GetBits()[11], 0xff000001u);
    EXPECT_EQ(dest->GetBits()[12], MemoryImage::kGuardWord);
}

TEST_F(MemoryImageDraw, LongRunsAreWalkedInPieces)
{
    // Runs longer than a run byte, and one of exactly 255 before a change.
    struct Case
    {
        int32_t opaque, partial, transparent;
    };
    // A run byte holds at most 255, so 300 pixels need two pieces, 256 leaves a piece of one, and
    // 510 is exactly two full ones. In the last case the one-pixel offset skips the whole opaque
    // run.
    for (const Case& c : {Case{300, 300, 0}, Case{255, 2, 3}, Case{256, 1, 255}, Case{1, 510, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.opaque << " " << c.partial << " " << c.transparent);
        std::vector<uint32_t> pixels(c.opaque, 0xff204060);
        pixels.insert(pixels.end(), c.partial, 0x80ff0000);
        pixels.insert(pixels.end(), c.transparent, 0x00ffffff);
        const int32_t width = static_cast<int32_t>(pixels.size());
        auto source = MakeImage(width, 1, pixels);
        auto dest = MakeImage(width, 1, std::vector<uint32_t>(width, 0xff0000ff));
        dest->SetForcedAlphaFlags(false, false);
        // Start one pixel in, so the first run is entered in its middle.
        dest->Blt(source.get(), 1, 0, Rect(1, 0, width - 1, 1), Color::White, DrawMode_Normal);
        std::vector<uint32_t> expected(c.opaque, 0xff204060);
        expected.insert(expected.end(), c.partial, 0xff7f007f);
        expected.insert(expected.end(), c.transparent, 0xff0000ff);
        // Column 0 lies left of the blit and keeps the background. Each case has at least one
        // opaque pixel, so this entry always replaces one of those.
        expected[0] = 0xff0000ff;
        EXPECT_EQ(Pixels(*dest), expected);
    }
}

TEST_F(MemoryImageDraw, OpaqueRunsFollowTheRunBytesEvenWhenTheFlagsSayOpaque)
{
    // Flags forced to "no transparency" do not turn the transparent run into
    // a copy; a scanned opaque source is copied whole, palettized or not.
    auto dest = MakeImage(3, 1, std::vector<uint32_t>(3, 0xff0000ff));
    dest->SetForcedAlphaFlags(false, false);
    auto forced = MakeImage(3, 1, {0xff102030, 0x00ffffff, 0xff405060});
    // Set on the source this time: the middle pixel has alpha 0, and must still be skipped
    // although the flags deny any transparency.
    forced->SetForcedAlphaFlags(false, false);
    dest->Blt(forced.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DrawMode_Normal);
    EXPECT_EQ(Pixels(*dest), (std::vector<uint32_t>{0xff102030, 0xff0000ff, 0xff405060}));

    auto opaque = MakeImage(3, 1, {0xff010203, 0xff040506, 0xff070809});
    for (bool palettized : {false, true})
    {
        if (palettized)
        {
            ASSERT_TRUE(opaque->Palettize());
        }
        auto target = MakeImage(4, 1, std::vector<uint32_t>(4, 0xff0000ff));
        target->SetForcedAlphaFlags(false, false);
        target->Blt(opaque.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DrawMode_Normal);
        EXPECT_EQ(Pixels(*target),
                  (std::vector<uint32_t>{0xff0000ff, 0xff010203, 0xff040506, 0xff070809}));
        // Run data is available for a fully opaque source too, in both pixel formats.
        EXPECT_NE(opaque->GetRLAlphaData(), nullptr);
    }
}

TEST_F(MemoryImageDraw, AdditiveBlit)
{
    struct Case
    {
        const char* name;
        uint32_t dest;
        Color color;
        uint32_t source;
        bool sourceHasAlpha;
        uint32_t result;
    };
    // The first case adds 100 + 200 and stops at 255 with alpha 0x40 kept. In the last, red is 1 +
    // 100 = 101 (0x65), green gains nothing, and blue is 3 + 100 = 103 (0x67).
    const Case cases[] = {
        {"saturates and keeps destination alpha", 0x40646464, Color::White, 0xffc8c8c8, false,
         0x40ffffff},
        // (10 x 200) >> 8 = 7 per channel.
        {"white weighted by source alpha", 0xff000000, Color::White, 0xc80a0a0a, true, 0xff070707},
        // Without HasAlpha a transparent pixel adds at full strength.
        {"alpha ignored without the flag", 0xff000000, Color::White, 0x000a0b0c, false, 0xff0a0b0c},
        // k = 200: red and green (10 x 200 x 200) >> 16 = 6, blue (200 x 7) >> 8 = 5.
        {"coloured with alpha", 0xff000000, Color(200, 200, 200), 0xc80a0a0a, true, 0xff060605},
        // k = (128 x 255) / 255 = 128: (200 x 128) >> 8 = 100.
        {"coloured without alpha", 0x20010203, Color(255, 0, 255, 128), 0xffc8c8c8, false,
         0x20650267},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto source = MakeImage(5, 1, std::vector<uint32_t>(5, c.source));
        // HasAlpha is forced by the second argument so that the case, not the pixels, selects the
        // path: alpha 0 with the flag off still adds 10, 11 and 12.
        source->SetForcedAlphaFlags(false, c.sourceHasAlpha);
        auto dest = MakeImage(5, 1, std::vector<uint32_t>(5, c.dest));
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 5, 1), c.color, DrawMode_Additive);
        EXPECT_EQ(Pixels(*dest), std::vector<uint32_t>(5, c.result));
    }
}

TEST_F(MemoryImageDraw, BlitFromNonMemoryImageOrUnknownModeDoesNothing)
{
    auto dest = MakeImage(2, 1, {0xff000000, 0xff000000});
    const int32_t changes = dest->mChangeCount;
    Image bare;
    dest->Blt(&bare, 0, 0, Rect(0, 0, 1, 1), Color::White, DrawMode_Normal);
    dest->Blt(&bare, 0, 0, Rect(0, 0, 1, 1), Color::White, DrawMode_Additive);
    auto source = MakeImage(1, 1, {0xffffffff});
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, 7);
    // A refused blit must not count as a change, unlike DrawLine, which counts even a mode it does
    // not draw.
    EXPECT_EQ(dest->mChangeCount, changes);
    EXPECT_EQ(Pixels(*dest), (std::vector<uint32_t>{0xff000000, 0xff000000}));
}
