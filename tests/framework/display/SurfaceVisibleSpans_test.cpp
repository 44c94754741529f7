/*
 * Builds sparse images and checks their visible spans in two steps. The first test compares the
 * spans with the alpha of each pixel. The second draws one cached source twice, with its spans and
 * with them removed, onto two surfaces that start out equal, and requires equal pixels. It repeats
 * this for direct and palettized images, three layouts, both normal modes, several colours and
 * placements that cut through the spans.
 */
#include "framework/display/SurfaceDraw.h"
#include "framework/display/SurfaceKernelTable.h"
#include "framework/display/SurfaceSourceOf.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/VisibleSpans.h"
#include "tests/framework/display/TestSurface.h"

#include <gtest/gtest.h>

#include <vector>

// Normal blits walk only the visible spans of a source's rows; what they draw must not
// change, however the blit is cut, mirrored or coloured.
namespace Vela::Test
{
namespace
{

// Must stay above 255 for a row to outgrow a run byte. The fixed columns in SparseSource and in
// the placements depend on it too.
constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 6;

// Mostly transparent rows longer than a run byte holds, with islands of every alpha,
// an empty row, a lone pixel at the right edge, and transparent pixels with colour bits.
MemoryImage SparseSource()
{
    // All zero, so row 0, which nothing below writes to, is the empty row that the span test asks
    // for.
    std::vector<uint32_t> pixels(kWidth * kHeight, 0);
    const std::vector<uint32_t> mixed = MixedPixels(kWidth, 17);
    auto row = [&](int32_t y) { return pixels.begin() + y * kWidth; };
    // Two islands, columns 10 to 20 and 280 to 295. The gap between them is 259 transparent
    // pixels, more than a byte can count.
    std::copy(mixed.begin() + 10, mixed.begin() + 21, row(1) + 10);
    std::copy(mixed.begin() + 280, mixed.begin() + 296, row(1) + 280);
    std::copy(mixed.begin(), mixed.end(), row(2));
    row(3)[kWidth - 1] = 0x80ff8040;
    std::fill(row(4), row(4) + 6, 0xff20c060);
    // White colour bits under alpha 0 must not count as visible; the one pixel at column 150, with
    // alpha 1, must.
    std::fill(row(5), row(5) + kWidth, 0x00ffffff);
    row(5)[150] = 0x01ffffff;
    MemoryImage image(nullptr);
    image.SetBits(pixels.data(), kWidth, kHeight);
    return image;
}

// The same with few enough colours to be palettized: alphas 0, 1, 51 ... 201 and 255.
MemoryImage PalettizedSparseSource()
{
    MemoryImage sparse = SparseSource();
    std::vector<uint32_t> pixels(sparse.GetBits(), sparse.GetBits() + kWidth * kHeight);
    for (uint32_t& p : pixels)
    {
        const uint32_t alpha = p >> 24;
        // Maps the alphas in between to 1, 51, 101, 151 or 201: 128 % 5 is 3, which gives 151. The
        // result is never 0, so the same pixels stay visible. With seven alphas and seven colours
        // there are at most 49 different words.
        const uint32_t fewer = alpha == 0 || alpha == 255 ? alpha : (alpha % 5) * 50 + 1;
        p = (fewer << 24) | ((p & 0xffffff) % 7 * 0x112233);
    }
    MemoryImage image(nullptr);
    image.SetBits(pixels.data(), kWidth, kHeight);
    // ASSERT can't be used in a function that returns a value. If this fails, the blit test still
    // stops at its IsPalettized check.
    EXPECT_TRUE(image.Palettize());
    return image;
}

TEST(SurfaceVisibleSpans, SpansHoldEveryPixelWithAlphaAndNothingElse)
{
    MemoryImage image = SparseSource();
    const std::unique_ptr<VisibleSpans> spans =
        VisibleSpans::Of(image.GetBits(), image.mWidth, image.mHeight);
    ASSERT_NE(spans, nullptr);
    // One entry more than there are rows, because the spans of row y run from mRowStart[y] up to
    // mRowStart[y + 1].
    ASSERT_EQ(spans->mRowStart.size(), static_cast<size_t>(kHeight) + 1);
    for (int32_t y = 0; y < kHeight; ++y)
    {
        // Rebuilt from the spans alone, each a pair of first column and column past the end; the
        // lone pixel of row 3 is 299, 300. Comparing every column finds both missed pixels and
        // extra ones.
        std::vector<bool> inside(kWidth, false);
        for (int32_t s = spans->mRowStart[y]; s < spans->mRowStart[y + 1]; ++s)
            for (int32_t x = spans->mSpans[2 * s]; x < spans->mSpans[2 * s + 1]; ++x)
                inside[static_cast<size_t>(x)] = true;
        for (int32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(inside[static_cast<size_t>(x)], (image.GetBits()[y * kWidth + x] >> 24) != 0)
                << x << "," << y;
    }
    EXPECT_EQ(spans->mRowStart[1] - spans->mRowStart[0], 0) << "an empty row has no span";
}

TEST(SurfaceVisibleSpans, BlitsInsideTheSpansDrawWhatWholeRowsDraw)
{
    struct Placement
    {
        int32_t x;
        int32_t y;
        Rect source;
    };
    // Cuts of several kinds: the whole image, a part that ends before the right island, 15 columns
    // lost on the left, the top row and the right side lost, and a part that starts at column 281,
    // one pixel inside an island.
    const Placement placements[] = {{0, 0, Rect(0, 0, kWidth, kHeight)},
                                    {20, 1, Rect(7, 1, 200, 4)},
                                    {-15, 2, Rect(0, 0, kWidth, kHeight)},
                                    {150, -1, Rect(0, 0, kWidth, kHeight)},
                                    {3, 0, Rect(281, 0, 19, kHeight)}};
    const Color colors[] = {Color(255, 255, 255, 255), Color(200, 100, 50, 255),
                            Color(90, 255, 30, 100)};
    for (const bool palettized : {false, true})
    for (SurfaceLayout layout : {Layout565, Layout555, Layout888})
    {
        TestSurface spanned(layout, kWidth + 40, kHeight + 2);
        TestSurface whole(layout, kWidth + 40, kHeight + 2);
        const SurfaceKernelTable* kernels = FindSurfaceKernels(spanned.mTarget, spanned.mChannels);
        ASSERT_NE(kernels, nullptr);
        MemoryImage image = palettized ? PalettizedSparseSource() : SparseSource();
        ASSERT_EQ(image.IsPalettized(), palettized);
        SurfaceSource withSpans =
            CachedSurfaceSource(image, &spanned.mDisplay, false, kernels->mReadsRuns);
        ASSERT_NE(withSpans.mSpans, nullptr) << "layout " << layout;
        // Shares everything with the first source except the spans, so a difference in the drawing
        // can only come from them.
        SurfaceSource withoutSpans = withSpans;
        withoutSpans.mSpans = nullptr;
        const std::vector<uint32_t> background = MixedPixels((kWidth + 40) * (kHeight + 2), 3);
        for (const SurfaceDraw::BlitMode mode :
             {SurfaceDraw::BlitMode::Normal, SurfaceDraw::BlitMode::MirrorNormal})
            for (const Color& color : colors)
                for (const Placement& at : placements)
                {
                    // Both surfaces get the background back before each blit, since blending
                    // depends on what is already there. Its varied pixels make a skipped or
                    // twice-drawn one stand out.
                    for (TestSurface* surface : {&spanned, &whole})
                    {
                        for (int32_t y = 0; y < kHeight + 2; ++y)
                            for (int32_t x = 0; x < kWidth + 40; ++x)
                                surface->Set(x, y, background[y * (kWidth + 40) + x]);
                        SurfaceDraw::Blt(surface->mTarget, surface->mChannels,
                                         surface == &spanned ? withSpans : withoutSpans, at.x, at.y,
                                         at.source, color, mode);
                    }
                    ASSERT_EQ(spanned.Pixels(), whole.Pixels())
                        << "layout " << layout << " palettized " << palettized << " mirrored "
                        << (mode == SurfaceDraw::BlitMode::MirrorNormal) << " at " << at.x << ","
                        << at.y << " colour " << color.ToInt();
                    ASSERT_TRUE(spanned.PaddingIntact());
                }
    }
}

} // namespace
} // namespace Vela::Test
