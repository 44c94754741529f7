/*
 * Draws rectangles, lines and one-pixel blits on small surfaces and compares the raw pixel values
 * with tables of fixed results for 5-6-5, 5-5-5 and 32-bit layouts. Each table row gets a
 * TestSurface of its own, filled with the row's destination value before the draw, so no case
 * depends on another. Pixels next to the shape are read back as well, to catch a draw that spills
 * over. The last test is about positions instead of colours: it draws lines on an unfilled surface
 * and collects whatever is no longer zero.
 */
#include "framework/display/SurfaceDraw.h"
#include "framework/display/SurfaceSourceOf.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/display/TestSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Vela::Test
{
namespace
{

// Shared by the fill and the line tables. Destination and result are raw pixel words in the case's
// layout: at 5-6-5, 0x1234 holds red 2, green 17 and blue 20, and the first fill case turns it
// into 0x6A8D, which is 13, 20 and 13.
struct ShapeCase
{
    SurfaceLayout mLayout;
    uint32_t mDest;
    Color mColor;
    // When true, the colour is scaled by its alpha and added, stopping at the channel maximum.
    // 0x808080 plus (200, 100, 50) at alpha 255 gives 0xFF, 0xE4 and 0xB2, since 128 + 200 is past
    // 255; at alpha 100, (10, 20, 30) adds just 3, 7 and 11.
    bool mAdditive;
    // The whole word counts: at 32 bits a fill or line over 0xAB123456 must leave the top byte 0.
    uint32_t mExpected;
};

// Expected values worked out from the channel formulas by hand.
const ShapeCase kFillCases[] = {
    {Layout565, 0x1234u, Color(200, 100, 50, 128), false, 0x6A8Du},
    // Opaque white sets every bit at 16 bits but gives 254 per channel at 32.
    {Layout565, 0x1234u, Color(255, 255, 255, 255), false, 0xFFFFu},
    {Layout565, 0x1234u, Color(10, 20, 30, 0), false, 0x1234u},
    // The 16-bit rounding (+ mask) keeps a nearly transparent fill from darkening.
    {Layout565, 0xFFFFu, Color(10, 20, 30, 1), false, 0xFFFFu},
    {Layout565, 0x1234u, Color(255, 0, 0, 255), false, 0xF800u},
    {Layout555, 0x7FFFu, Color(0, 0, 0, 200), false, 0x18C6u},
    {Layout555, 0x1234u, Color(90, 180, 45, 255), false, 0x2EA5u},
    {Layout888, 0x123456u, Color(255, 255, 255, 255), false, 0xFEFEFEu},
    {Layout888, 0xAB123456u, Color(200, 100, 50, 128), false, 0x6D4C44u},
    {Layout888, 0x123456u, Color(7, 8, 9, 255), false, 0x60708u},
    {Layout565, 0xFFFFu, Color(255, 255, 255, 255), true, 0xFFFFu},
    {Layout565, 0x1234u, Color(0, 0, 0, 255), true, 0x1234u},
    {Layout565, 0x1234u, Color(200, 100, 50, 128), true, 0x73B7u},
    {Layout555, 0x4210u, Color(255, 128, 64, 255), true, 0x7FF8u},
    {Layout888, 0x808080u, Color(200, 100, 50, 255), true, 0xFFE4B2u},
    {Layout888, 0xAB123456u, Color(10, 20, 30, 100), true, 0x153B61u},
};

// Lines need a table of their own because they round differently: opaque white over 0x1234 is
// 0xFFFF as a fill but 0xF7DE as a line. Half-transparent (200, 100, 50) gives 0x6A8D in both.
const ShapeCase kLinePixelCases[] = {
    // Opaque white lands one step below each channel's maximum: 30, 62, 30.
    {Layout565, 0x1234u, Color(255, 255, 255, 255), false, 0xF7DEu},
    {Layout565, 0x1234u, Color(0, 0, 0, 255), false, 0x0u},
    {Layout565, 0x1234u, Color(200, 100, 50, 128), false, 0x6A8Du},
    {Layout555, 0x7FFFu, Color(40, 80, 120, 60), false, 0x633Au},
    {Layout888, 0xAB123456u, Color(255, 255, 255, 255), false, 0xFEFEFEu},
    {Layout888, 0x123456u, Color(200, 100, 50, 128), false, 0x6D4C44u},
    {Layout565, 0x1234u, Color(200, 100, 50, 128), true, 0x73B7u},
    {Layout888, 0xF0F0F0u, Color(200, 100, 50, 255), true, 0xFFFFFFu},
};

TEST(SurfacePixelTable, FillsFollowTheChannelFormulasOfEachDepth)
{
    for (const ShapeCase& c : kFillCases)
    {
        TestSurface surface(c.mLayout, 4, 3);
        surface.Fill(c.mDest);
        // The rectangle is x, y, width, height, so it covers (1, 1) and (2, 1) and leaves a free
        // pixel on every side for the spill checks.
        SurfaceDraw::FillRect(surface.mTarget, surface.mChannels, Rect(1, 1, 2, 1), c.mColor,
                              c.mAdditive);
        EXPECT_EQ(surface.Get(1, 1), c.mExpected) << std::hex << c.mDest;
        EXPECT_EQ(surface.Get(2, 1), c.mExpected);
        EXPECT_EQ(surface.Get(0, 1), c.mDest) << "outside the rectangle";
        EXPECT_EQ(surface.Get(1, 2), c.mDest) << "outside the rectangle";
        EXPECT_TRUE(surface.PaddingIntact());
    }
}

TEST(SurfacePixelTable, LinePixelsFollowTheLineFormulas)
{
    for (const ShapeCase& c : kLinePixelCases)
    {
        TestSurface surface(c.mLayout, 4, 4);
        surface.Fill(c.mDest);
        // With equal end points the line is a single pixel, which tests the blending without any
        // stepping.
        SurfaceDraw::DrawLine(surface.mTarget, surface.mChannels, 2, 3, 2, 3, c.mColor,
                              c.mAdditive);
        EXPECT_EQ(surface.Get(2, 3), c.mExpected) << std::hex << c.mDest;
        EXPECT_EQ(surface.Get(1, 3), c.mDest);
    }
}

struct BlitCase
{
    SurfaceLayout mLayout;
    uint32_t mDest;
    // Alpha in the top byte, colour not yet multiplied by it. The cached source does that:
    // 0x80FF8040 becomes 0x80, 0x40, 0x20. Over 0x123456, halved to 0x09, 0x1A, 0x2B, the sum is
    // 0x89, 0x5A, 0x4B, hence 0x80895A4B.
    uint32_t mSource;
    Color mColor;
    // Expected values don't carry over between modes: for the same half-transparent pixel at 32
    // bits, Volatile gives red 0x88 where Normal gives 0x89, and leaves the top byte 0.
    SurfaceDraw::BlitMode mMode;
    uint32_t mExpected;
};

// Leaves the source untinted. Other colours multiply it: 0x804020 under (200, 100, 50, 255)
// becomes 0x641906, as 128 x 200 / 255 is 100. It has to stay above kBlitCases, because objects at
// file level are initialised in the order they are defined.
const Color kWhite(255, 255, 255, 255);
using Mode = SurfaceDraw::BlitMode;

const BlitCase kBlitCases[] = {
    // An opaque source is copied; at 32 bits its alpha byte goes along.
    {Layout565, 0x1234u, 0xFF804020u, kWhite, Mode::Normal, 0x8204u},
    {Layout888, 0xAB123456u, 0xFF804020u, kWhite, Mode::Normal, 0xFF804020u},
    // Partial alpha: the destination scaled by 256 - alpha plus the premultiplied source.
    {Layout565, 0x1234u, 0x80FF8040u, kWhite, Mode::Normal, 0x8B0Eu},
    {Layout555, 0x1234u, 0x80FF8040u, kWhite, Mode::Normal, 0x4A0Eu},
    {Layout888, 0x123456u, 0x80FF8040u, kWhite, Mode::Normal, 0x80895A4Bu},
    // Transparent pixels leave the destination alone.
    {Layout565, 0x1234u, 0x00123456u, kWhite, Mode::Normal, 0x1234u},
    {Layout888, 0x123456u, 0x00123456u, kWhite, Mode::Normal, 0x123456u},
    {Layout565, 0x1234u, 0x80FF8040u, Color(200, 100, 50, 255), Mode::Normal, 0x69CAu},
    {Layout888, 0x123456u, 0x80FF8040u, Color(200, 100, 50, 255), Mode::Normal, 0x6D3331u},
    {Layout565, 0x1234u, 0xFF804020u, Color(200, 100, 50, 255), Mode::Normal, 0x60C0u},
    {Layout888, 0x123456u, 0xFF804020u, Color(200, 100, 50, 255), Mode::Normal, 0x641906u},
    {Layout565, 0x1234u, 0xFF804020u, Color(200, 100, 50, 128), Mode::Normal, 0x396Au},
    {Layout888, 0x123456u, 0xFF804020u, Color(200, 100, 50, 128), Mode::Normal, 0x3B262Eu},
    {Layout565, 0x1234u, 0xFF804020u, kWhite, Mode::Additive, 0x9438u},
    // White onto white stays white: the tables saturate.
    {Layout555, 0x7FFFu, 0xFF804020u, kWhite, Mode::Additive, 0x7FFFu},
    {Layout888, 0xAB123456u, 0xFFC08040u, kWhite, Mode::Additive, 0xD2B496u},
    // Only the red byte is set: still something to add.
    {Layout888, 0x123456u, 0xFFFF0000u, kWhite, Mode::Additive, 0xFF3456u},
    {Layout565, 0x1234u, 0x80FF8040u, kWhite, Mode::Additive, 0x9438u},
    {Layout565, 0x1234u, 0xFF804020u, Color(200, 100, 50, 128), Mode::Additive, 0x4294u},
    {Layout888, 0x123456u, 0xFF804020u, Color(200, 100, 50, 128), Mode::Additive, 0x444059u},
    // Black adds nothing.
    {Layout565, 0x1234u, 0xFF000000u, kWhite, Mode::Additive, 0x1234u},
    {Layout565, 0x1234u, 0x80FF8040u, kWhite, Mode::Volatile, 0x830Du},
    {Layout888, 0xAB123456u, 0x80FF8040u, kWhite, Mode::Volatile, 0x885A4Bu},
    {Layout555, 0x1234u, 0x00FF8040u, kWhite, Mode::Volatile, 0x1234u},
};

TEST(SurfacePixelTable, BlitsFollowTheChannelFormulasOfEachPath)
{
    for (const BlitCase& c : kBlitCases)
    {
        TestSurface surface(c.mLayout, 3, 2);
        surface.Fill(c.mDest);
        MemoryImage source(nullptr);
        source.SetBits(&c.mSource, 1, 1);
        // The source has to be prepared for the mode that Blt is then given: Volatile takes the
        // image without a display, while the cached form is made for this surface's display and is
        // told whether it will be added.
        const SurfaceSource words =
            c.mMode == Mode::Volatile
                ? VolatileSurfaceSource(source)
                : CachedSurfaceSource(source, &surface.mDisplay, c.mMode == Mode::Additive);
        SurfaceDraw::Blt(surface.mTarget, surface.mChannels, words, 1, 1, Rect(0, 0, 1, 1),
                         c.mColor, c.mMode);
        EXPECT_EQ(surface.Get(1, 1), c.mExpected) << std::hex << c.mSource << " onto " << c.mDest
                                                  << " mode " << static_cast<int>(c.mMode);
        EXPECT_EQ(surface.Get(0, 1), c.mDest);
        EXPECT_EQ(surface.Get(1, 0), c.mDest);
    }
}

TEST(SurfacePixelTable, LineStepsAlongTheMajorAxisFromTheStartFraction)
{
    struct LineCase
    {
        double mX1, mY1, mX2, mY2;
        std::vector<std::pair<int, int>> mPixels;
    };
    // The first two cases swap the end points and expect the same pixels. From (0, 0) to (3, 1)
    // the x distance is the larger, so there is one pixel for each x from 0 to 3, and y moves to 1
    // at x = 2.
    const LineCase cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {2, 3, 2, 3, {{2, 3}}},
        {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        // Equal deltas step along y.
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 0, 0, 3, {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {4, 0}}},
        // The start fraction brings the minor step forward.
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {0, 0.75, 4, 1.75, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {0.25, 0.25, 4.75, 2.5, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        // Pixels stop at the last whole major coordinate.
        {0, 0, 2.9, 0.5, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const LineCase& c : cases)
    {
        TestSurface surface(Layout565, 5, 5);
        SurfaceDraw::DrawLine(surface.mTarget, surface.mChannels, c.mX1, c.mY1, c.mX2, c.mY2,
                              Color(255, 255, 255, 255), false);
        // Relies on a new TestSurface reading as zero. Opaque white sets every pixel it touches to
        // a nonzero value, whichever way the line runs.
        std::vector<std::pair<int, int>> drawn;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (surface.Get(x, y) != 0)
                    drawn.emplace_back(x, y);
        // The scan goes row by row while pairs sort by x first, so both lists are sorted and a
        // case may name its pixels in any order.
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::pair<int, int>> expected = c.mPixels;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(drawn, expected) << c.mX1 << "," << c.mY1 << " -> " << c.mX2 << "," << c.mY2;
    }
}

} // namespace
} // namespace Vela::Test
