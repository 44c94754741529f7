/*
 * Runs each blit or line once through MemoryImage and once through SurfaceDraw, on two
 * destinations that start with the same pixels, and then compares the colours. A new Pair is built
 * for each case, so what one case draws cannot hide or cause a difference in the next. The cases
 * are limited to input for which both paths round alike.
 */
#include "framework/display/SurfaceDraw.h"
#include "framework/display/SurfaceSourceOf.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/display/TestSurface.h"

#include <gtest/gtest.h>

#include <vector>

// Where the surface formulas and the memory formulas coincide (32-bit
// surfaces, opaque destinations), the two paths must draw the same picture.
namespace Vela::Test
{
namespace
{

// Large enough that nothing is clipped: the blits end at column 5 + 12 = 17 and row 3 + 5 = 8, and
// the line ends go no further than x = 22 and y = 8.5.
constexpr int32_t kWidth = 23;
constexpr int32_t kHeight = 9;

// An opaque destination in both forms: a 32-bit surface and a memory image.
struct Pair
{
    TestSurface mSurface{Layout888, kWidth, kHeight};
    MemoryImage mMemory{nullptr};

    Pair()
    {
        std::vector<uint32_t> pixels = MixedPixels(kWidth * kHeight, 7);
        for (uint32_t& p : pixels)
            p |= 0xff000000;
        mMemory.SetBits(pixels.data(), kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                mSurface.Set(x, y, pixels[static_cast<size_t>(y * kWidth + x)]);
    }

    // The top byte is masked off, so only red, green and blue count. A failed ASSERT leaves this
    // helper alone: the padding check is skipped, but the caller goes on with its next case.
    void ExpectSameColours(const char* what)
    {
        const uint32_t* memory = mMemory.GetBits();
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                ASSERT_EQ(mSurface.Get(x, y) & 0xffffff, memory[y * kWidth + x] & 0xffffff)
                    << what << " at " << x << "," << y;
        EXPECT_TRUE(mSurface.PaddingIntact());
    }
};

// A source whose pixels are opaque or transparent black: there the memory
// and surface blits agree; partial alpha rounds differently.
MemoryImage OpaqueSource(bool withHoles)
{
    std::vector<uint32_t> pixels = MixedPixels(15 * 6, 3);
    for (uint32_t& p : pixels)
        p = (p >> 24) == 0 && withHoles ? 0 : p | 0xff000000;
    MemoryImage source(nullptr);
    source.SetBits(pixels.data(), 15, 6);
    return source;
}

TEST(SurfaceAgainstMemory, OpaqueBlitsMatchTheMemoryBlit)
{
    struct Case
    {
        bool mHoles;
        bool mPalettized;
        Color mColor;
        int32_t mMode;
    };
    const Case cases[] = {
        {false, false, Color::White, DrawMode_Normal},
        {true, false, Color::White, DrawMode_Normal},
        {true, true, Color::White, DrawMode_Normal},
        {false, false, Color::White, DrawMode_Additive},
        {false, true, Color::White, DrawMode_Additive},
        {false, false, Color(200, 90, 255, 140), DrawMode_Additive},
        {true, false, Color(200, 90, 255, 140), DrawMode_Additive},
    };
    for (const Case& c : cases)
    {
        Pair pair;
        MemoryImage source = OpaqueSource(c.mHoles);
        const Rect srcRect(2, 1, 12, 5);
        // The memory blit comes before Palettize, so it reads direct pixels even in the palettized
        // cases, and one reference serves both forms.
        pair.mMemory.Blt(&source, 5, 3, srcRect, c.mColor, c.mMode);
        if (c.mPalettized)
        {
            ASSERT_TRUE(source.Palettize());
        }
        // One flag picks both the source form and the blit mode, which have to agree.
        const bool additive = c.mMode == DrawMode_Additive;
        SurfaceDraw::Blt(
            pair.mSurface.mTarget, pair.mSurface.mChannels,
            CachedSurfaceSource(source, &pair.mSurface.mDisplay, additive), 5, 3, srcRect, c.mColor,
            additive ? SurfaceDraw::BlitMode::Additive : SurfaceDraw::BlitMode::Normal);
        pair.ExpectSameColours(c.mPalettized ? "palettized" : "direct");
    }
}

TEST(SurfaceAgainstMemory, LinesMatchTheMemoryLines)
{
    struct Case
    {
        double mX1, mY1, mX2, mY2;
        Color mColor;
        int32_t mMode;
    };
    // Flat, steep and exactly diagonal lines, drawn in both directions, with opaque and
    // translucent colours.
    const Case cases[] = {
        {0.5, 0.25, 21.75, 7.5, Color(255, 255, 255, 255), DrawMode_Normal},
        {20.5, 8.0, 1.25, 0.5, Color(10, 200, 90, 255), DrawMode_Normal},
        {3.75, 8.5, 9.25, 0.25, Color(200, 100, 50, 128), DrawMode_Normal},
        {0.5, 0.5, 8.5, 8.5, Color(0, 0, 0, 40), DrawMode_Normal},
        // The additive memory line starts without the fraction: whole end points only.
        {1, 1, 22, 6, Color(200, 100, 50, 128), DrawMode_Additive},
        {15, 0, 4, 8, Color(255, 255, 255, 255), DrawMode_Additive},
    };
    for (const Case& c : cases)
    {
        Pair pair;
        pair.mMemory.DrawLine(c.mX1, c.mY1, c.mX2, c.mY2, c.mColor, c.mMode);
        SurfaceDraw::DrawLine(pair.mSurface.mTarget, pair.mSurface.mChannels, c.mX1, c.mY1, c.mX2,
                              c.mY2, c.mColor, c.mMode == DrawMode_Additive);
        pair.ExpectSameColours("line");
    }
}

} // namespace
} // namespace Vela::Test
