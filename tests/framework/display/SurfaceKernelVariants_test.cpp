/*
 * Draws the same shapes and blits through different kernels and requires equal pixels. The first
 * two tests take a compiled and a generic kernel table and call their entries directly, on two
 * surfaces filled with the same background. The next ones go through SurfaceDraw and compare
 * palettized with direct sources, and mirrored blits with plain blits of a flipped image. The last
 * ones use small surfaces with known results for mirroring, clipping and layouts that have no
 * kernels. A surface that is compared after several draws has to be primed again before each new
 * combination, or earlier drawing would mix into the result.
 */
#include "framework/display/SurfaceDraw.h"
#include "framework/display/SurfaceKernelTable.h"
#include "framework/display/SurfaceSourceOf.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/framework/display/TestSurface.h"

#include <gtest/gtest.h>

#include <vector>

// The kernels exist in several forms (compiled layouts and the per-call
// layout, direct and palettized sources, mirrored and not); every form of a
// kernel must draw the same picture.
namespace Vela::Test
{
namespace
{

constexpr int32_t kWidth = 19;
constexpr int32_t kHeight = 7;

const SurfaceLayout kLayouts[] = {Layout565, Layout555, Layout888};
// Opaque white, an opaque tint, a translucent tint and a white with alpha 0, so that full, partial
// and zero alpha all reach the kernels.
const Color kColors[] = {Color(255, 255, 255, 255), Color(200, 100, 50, 255),
                         Color(90, 255, 30, 100), Color(255, 255, 255, 0)};

// Puts the same background on a surface each time, so two surfaces primed alike differ only by
// what is drawn afterwards. The surface must be at least kWidth by kHeight.
void Prime(TestSurface& surface)
{
    const std::vector<uint32_t> pixels = MixedPixels(kWidth * kHeight, 11);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            surface.Set(x, y, pixels[static_cast<size_t>(y * kWidth + x)]);
}

MemoryImage MixedSource(uint32_t seed)
{
    // Few colours, so that the image can be palettized.
    std::vector<uint32_t> pixels = MixedPixels(13 * 5, seed);
    // Keeps the top two bits of each colour channel, so 0x9f becomes 0x80, and leaves alpha whole,
    // so the blits still meet partial alphas.
    for (uint32_t& p : pixels)
        p &= 0xffc0c0c0;
    MemoryImage source(nullptr);
    source.SetBits(pixels.data(), 13, 5);
    return source;
}

TEST(SurfaceKernelVariants, CompiledLayoutsDrawLikeTheGenericKernels)
{
    for (SurfaceLayout layout : kLayouts)
    {
        TestSurface fast(layout, kWidth, kHeight);
        TestSurface generic(layout, kWidth, kHeight);
        const SurfaceKernelTable* fastTable = FindSurfaceKernels(fast.mTarget, fast.mChannels);
        const SurfaceKernelTable* genericTable =
            FindGenericSurfaceKernels(generic.mTarget, generic.mChannels);
        ASSERT_NE(fastTable, nullptr);
        // The loops below choose the surface by comparing table pointers. If both tables were the
        // same, both passes would draw on the fast surface and the generic one would stay
        // untouched.
        ASSERT_NE(fastTable, genericTable) << "no compiled kernels for layout " << layout;
        MemoryImage image = MixedSource(5);
        for (const Color& color : kColors)
        {
            const SurfaceColor kernelColor(color);
            for (int shape = 0; shape < SurfaceShape_Count; ++shape)
            {
                for (const SurfaceKernelTable* table : {fastTable, genericTable})
                {
                    TestSurface& surface = table == fastTable ? fast : generic;
                    Prime(surface);
                    // Fill and line share one priming, so the line runs over the filled area and
                    // one comparison covers both. The rectangle and the line lie inside the
                    // surface, which keeps clipping out of this test.
                    table->mFill[shape](surface.mTarget, surface.mChannels, Rect(2, 1, 9, 4),
                                        kernelColor);
                    table->mLine[shape](surface.mTarget, surface.mChannels, 0.5, 6.25, 17.75, 0.5,
                                        kernelColor);
                }
                ASSERT_EQ(fast.Pixels(), generic.Pixels()) << "shape " << shape;
            }
            for (int kernel = 0; kernel < SurfaceBlit_Count; ++kernel)
            {
                // This relies on the order of the enumeration: the additive kernels stand at
                // SurfaceBlit_Add or after it. A new kernel has to be placed to match, or it would
                // be given the wrong kind of source.
                const bool additive = kernel >= SurfaceBlit_Add;
                for (const SurfaceKernelTable* table : {fastTable, genericTable})
                {
                    TestSurface& surface = table == fastTable ? fast : generic;
                    Prime(surface);
                    // The source is built against the display of the surface it is drawn on, so it
                    // is made again for each table.
                    const SurfaceSource source =
                        kernel == SurfaceBlit_Volatile
                            ? VolatileSurfaceSource(image)
                            : CachedSurfaceSource(image, &surface.mDisplay, additive);
                    // The second index is 0 for direct sources and 1 for palettized ones. The blit
                    // covers columns 3 to 14 and rows 1 to 5, with background left all round it.
                    table->mBlit[kernel][0](surface.mTarget, surface.mChannels, source, 3, 1,
                                            Rect(1, 0, 12, 5), kernelColor);
                }
                ASSERT_EQ(fast.Pixels(), generic.Pixels()) << "blit kernel " << kernel;
            }
        }
    }
}

TEST(SurfaceKernelVariants, RowKernelsDrawLikeTheGenericKernelsOnWideRows)
{
    // Rows wider than the gathering stretch of palettized and mirrored blits,
    // and than several registers.
    constexpr int32_t kWide = 300;
    // The surfaces get two more rows than the source, so one row above and one below the drawing
    // must keep the background.
    constexpr int32_t kRows = 4;
    // Few enough colours and alphas to be palettized.
    std::vector<uint32_t> pixels = MixedPixels(290 * kRows, 31);
    for (uint32_t& p : pixels)
    {
        const uint32_t alpha = p >> 24;
        // Alpha 0 and 255 stay as they are, and the rest fall to 0x20, 0x60, 0xa0 or 0xe0; 0x7f,
        // for example, becomes 0x60. The colour mask leaves four bits, so there are at most 6 * 16
        // = 96 different pixels.
        p = (alpha == 0 || alpha == 255 ? alpha : (alpha & 0xc0) | 0x20) << 24 | (p & 0xc08080);
    }
    MemoryImage image(nullptr);
    image.SetBits(pixels.data(), 290, kRows);
    // Only the copy is palettized; the direct image stays as it is for the other half of the
    // blits.
    MemoryImage indexed(image);
    ASSERT_TRUE(indexed.Palettize());
    for (SurfaceLayout layout : kLayouts)
    {
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        TestSurface fast(layout, kWide, kRows + 2);
        TestSurface generic(layout, kWide, kRows + 2);
        const SurfaceKernelTable* fastTable = FindSurfaceKernels(fast.mTarget, fast.mChannels);
        const SurfaceKernelTable* genericTable =
            FindGenericSurfaceKernels(generic.mTarget, generic.mChannels);
        if (layout == Layout888)
        {
            ASSERT_FALSE(fastTable->mReadsRuns) << "the 8-8-8 layout draws through the row kernels";
        }
        // Prime covers only kWidth by kHeight, so these wide surfaces need their own background.
        // The lambda captures nothing, which works because it uses just the values of constexpr
        // constants.
        auto prime = [](TestSurface& surface)
        {
            const std::vector<uint32_t> background = MixedPixels(kWide * (kRows + 2), 8);
            for (int32_t y = 0; y < kRows + 2; ++y)
                for (int32_t x = 0; x < kWide; ++x)
                    surface.Set(x, y, background[static_cast<size_t>(y * kWide + x)]);
        };
        for (const Color& color : kColors)
        {
            const SurfaceColor kernelColor(color);
            for (int shape = 0; shape < SurfaceShape_Count; ++shape)
            {
                for (const SurfaceKernelTable* table : {fastTable, genericTable})
                {
                    TestSurface& surface = table == fastTable ? fast : generic;
                    prime(surface);
                    // Columns 3 to 293 are filled. The width of 291 is no multiple of 4 or 8, so
                    // each row ends in a remainder that does not fill such a group of pixels.
                    table->mFill[shape](surface.mTarget, surface.mChannels, Rect(3, 1, 291, 4),
                                        kernelColor);
                }
                ASSERT_EQ(fast.Pixels(), generic.Pixels()) << "fill " << shape;
            }
            for (int kernel = 0; kernel < SurfaceBlit_Count; ++kernel)
                for (int palettized = 0; palettized < 2; ++palettized)
                {
                    const bool additive = kernel >= SurfaceBlit_Add;
                    // The image has to fit the palettized index used for the kernel below: direct
                    // pixels for 0, indexed ones for 1.
                    MemoryImage& source = palettized ? indexed : image;
                    for (const SurfaceKernelTable* table : {fastTable, genericTable})
                    {
                        TestSurface& surface = table == fastTable ? fast : generic;
                        prime(surface);
                        const SurfaceSource words =
                            kernel == SurfaceBlit_Volatile
                                ? VolatileSurfaceSource(source)
                                : CachedSurfaceSource(source, &surface.mDisplay, additive);
                        // Takes source columns 1 to 287 of 290 to surface columns 7 to 293. This
                        // width also leaves a remainder in groups of 4 or 8, and source and
                        // destination start at different columns.
                        table->mBlit[kernel][palettized](surface.mTarget, surface.mChannels, words,
                                                         7, 1, Rect(1, 0, 287, kRows), kernelColor);
                    }
                    ASSERT_EQ(fast.Pixels(), generic.Pixels())
                        << "blit kernel " << kernel << (palettized ? " palettized" : " direct");
                    EXPECT_TRUE(fast.PaddingIntact());
                }
        }
    }
}

TEST(SurfaceKernelVariants, PalettizedSourcesDrawLikeDirectOnes)
{
    using Mode = SurfaceDraw::BlitMode;
    for (SurfaceLayout layout : kLayouts)
    {
        for (const Color& color : kColors)
        {
            for (Mode mode : {Mode::Normal, Mode::Additive, Mode::Volatile, Mode::MirrorNormal,
                              Mode::MirrorAdditive})
            {
                TestSurface direct(layout, kWidth, kHeight);
                TestSurface palettized(layout, kWidth, kHeight);
                // Both images are made anew for each mode, so the palettized check after drawing
                // speaks for that mode alone.
                MemoryImage image = MixedSource(9);
                MemoryImage indexed(image);
                ASSERT_TRUE(indexed.Palettize());
                const bool additive = mode == Mode::Additive || mode == Mode::MirrorAdditive;
                for (TestSurface* surface : {&direct, &palettized})
                {
                    MemoryImage& source = surface == &direct ? image : indexed;
                    Prime(*surface);
                    // No kernel is named here, so this also covers how SurfaceDraw chooses one for
                    // the source it is given. The blit ends at row 2 + 5 = 7, exactly the
                    // surface's height.
                    SurfaceDraw::Blt(
                        surface->mTarget, surface->mChannels,
                        mode == Mode::Volatile
                            ? VolatileSurfaceSource(source)
                            : CachedSurfaceSource(source, &surface->mDisplay, additive),
                        4, 2, Rect(0, 0, 13, 5), color, mode);
                }
                EXPECT_TRUE(indexed.IsPalettized()) << "drawing from it must not unpack it";
                ASSERT_EQ(direct.Pixels(), palettized.Pixels())
                    << "layout " << layout << " mode " << static_cast<int>(mode);
            }
        }
    }
}

TEST(SurfaceKernelVariants, MirroredBlitsDrawTheFlippedSource)
{
    using Mode = SurfaceDraw::BlitMode;
    for (SurfaceLayout layout : kLayouts)
    {
        for (const Color& color : kColors)
        {
            for (bool additive : {false, true})
            {
                MemoryImage image = MixedSource(21);
                // The flip is done on a copy, because the mirrored blit still needs the image in
                // its first order.
                std::vector<uint32_t> flippedPixels(image.GetBits(), image.GetBits() + 13 * 5);
                for (int32_t y = 0; y < 5; ++y)
                    std::reverse(flippedPixels.begin() + y * 13,
                                 flippedPixels.begin() + (y + 1) * 13);
                MemoryImage flipped(nullptr);
                flipped.SetBits(flippedPixels.data(), 13, 5);
                // A source that is not opaque keeps the normal blit on its run path.
                TestSurface mirrored(layout, kWidth, kHeight);
                TestSurface plain(layout, kWidth, kHeight);
                Prime(mirrored);
                Prime(plain);
                // Source columns 2..11 mirrored are the flipped image's columns 1..10.
                SurfaceDraw::Blt(mirrored.mTarget, mirrored.mChannels,
                                 CachedSurfaceSource(image, &mirrored.mDisplay, additive), 5, 1,
                                 Rect(2, 1, 10, 4), color,
                                 additive ? Mode::MirrorAdditive : Mode::MirrorNormal);
                // The plain rectangle starts at 13 - 2 - 10 = 1: the image width less the mirrored
                // rectangle's start and width. If one rectangle changes, the other has to follow
                // by the same sum.
                SurfaceDraw::Blt(plain.mTarget, plain.mChannels,
                                 CachedSurfaceSource(flipped, &plain.mDisplay, additive), 5, 1,
                                 Rect(1, 1, 10, 4), color,
                                 additive ? Mode::Additive : Mode::Normal);
                ASSERT_EQ(mirrored.Pixels(), plain.Pixels())
                    << "layout " << layout << (additive ? " additive" : " normal");
            }
        }
    }
}

TEST(SurfaceKernelVariants, MirroredBlitPutsTheLeftColumnOnTheRight)
{
    const uint32_t pixels[] = {0xffff0000, 0xff00ff00, 0xff0000ff,
                               0xffff0000, 0xff00ff00, 0xff0000ff};
    MemoryImage image(nullptr);
    image.SetBits(pixels, 3, 2);
    TestSurface surface(Layout565, 6, 3);
    SurfaceDraw::Blt(surface.mTarget, surface.mChannels,
                     CachedSurfaceSource(image, &surface.mDisplay, false), 2, 1, Rect(0, 0, 3, 2),
                     Color::White, SurfaceDraw::BlitMode::MirrorNormal);
    // The source row is red, green, blue, and the blit covers columns 2 to 4. Mirrored, red lands
    // in column 4, green in 3 and blue in 2, given here as 5-6-5 words.
    EXPECT_EQ(surface.Get(4, 1), 0xF800u);
    EXPECT_EQ(surface.Get(3, 2), 0x7E0u);
    EXPECT_EQ(surface.Get(2, 1), 0x1Fu);
    // The columns on either side of the blit keep the surface's initial zero.
    EXPECT_EQ(surface.Get(1, 1), 0u);
    EXPECT_EQ(surface.Get(5, 1), 0u);
}

TEST(SurfaceKernelVariants, RectanglesReachingOutsideAreCutToTheSurfaceAndSource)
{
    using Mode = SurfaceDraw::BlitMode;
    for (SurfaceLayout layout : kLayouts)
    {
        for (Mode mode : {Mode::Normal, Mode::Additive, Mode::Volatile, Mode::MirrorNormal,
                          Mode::MirrorAdditive})
        {
            TestSurface surface(layout, 8, 6);
            MemoryImage image = MixedSource(4);
            const SurfaceSource source =
                mode == Mode::Volatile
                    ? VolatileSurfaceSource(image)
                    : CachedSurfaceSource(image, &surface.mDisplay,
                                          mode == Mode::Additive || mode == Mode::MirrorAdditive);
            const Color color(255, 255, 255, 255);
            // Both rectangles are exceeded on all sides: the source has 13 by 5 pixels and the
            // surface 8 by 6. Unmirrored, source pixel (0, 0) belongs at (-2, -2), so even the
            // valid part of the source starts off the surface.
            SurfaceDraw::Blt(surface.mTarget, surface.mChannels, source, -4, -3,
                             Rect(-2, -1, 30, 30), color, mode);
            // Starts inside the surface and runs off its right and bottom edges, at 5 + 13 = 18
            // and 4 + 5 = 9.
            SurfaceDraw::Blt(surface.mTarget, surface.mChannels, source, 5, 4, Rect(0, 0, 13, 5),
                             color, mode);
            SurfaceDraw::FillRect(surface.mTarget, surface.mChannels, Rect(-5, 4, 100, 100), color,
                                  mode == Mode::Additive);
            // Both ends are outside, yet the line crosses the surface: it enters at x = 0 with y =
            // -3 + 20 * 12 / 60 = 1.
            SurfaceDraw::DrawLine(surface.mTarget, surface.mChannels, -20, -3, 40, 9, color,
                                  mode == Mode::Additive);
            // Only writes into the padding are looked for; the pictures are not compared with
            // anything.
            EXPECT_TRUE(surface.PaddingIntact());
        }
    }
}

TEST(SurfaceKernelVariants, MirrorClippingKeepsTheColumnsThatStayVisible)
{
    // Three columns mirrored at x = -1: the destination's first column is cut,
    // which is where the source's last column would have gone.
    const uint32_t pixels[] = {0xffff0000, 0xff00ff00, 0xff0000ff};
    MemoryImage image(nullptr);
    image.SetBits(pixels, 3, 1);
    TestSurface surface(Layout565, 4, 1);
    SurfaceDraw::Blt(surface.mTarget, surface.mChannels,
                     CachedSurfaceSource(image, &surface.mDisplay, false), -1, 0, Rect(0, 0, 3, 1),
                     Color::White, SurfaceDraw::BlitMode::MirrorNormal);
    // Unclipped, blue, green and red would go to columns -1, 0 and 1, so blue is lost. Cutting the
    // source's first column instead, as for a plain blit, would drop red and put blue, 0x1F, in
    // column 0.
    EXPECT_EQ(surface.Get(0, 0), 0x7E0u);
    EXPECT_EQ(surface.Get(1, 0), 0xF800u);
    EXPECT_EQ(surface.Get(2, 0), 0u);
}

TEST(SurfaceKernelVariants, LayoutsWithoutKernelsDrawNothing)
{
    TestSurface surface(Layout888, 4, 4);
    struct Variant
    {
        int32_t mBitCount;
        uint32_t mRedMask;
        int32_t mPitch;
    };
    const Variant variants[] = {
        {24, 0xFF0000, surface.mTarget.mPitch},
        {32, 0x3FF00000, surface.mTarget.mPitch},   // wider than the display's channel
        {32, 0xFF0000, surface.mTarget.mPitch - 2}, // rows that do not hold whole pixels
    };
    for (const Variant& v : variants)
    {
        // The changes go into a copy of the target, so the surface keeps its own description and
        // its pixels can still be read in the true layout afterwards.
        SurfaceTarget target = surface.mTarget;
        target.mBitCount = v.mBitCount;
        target.mRedMask = v.mRedMask;
        target.mPitch = v.mPitch;
        EXPECT_EQ(FindSurfaceKernels(target, surface.mChannels), nullptr);
        // Without a kernel table the fill has to return and write nothing. The white would show up
        // in the comparison below.
        SurfaceDraw::FillRect(target, surface.mChannels, Rect(0, 0, 4, 4), Color::White, false);
    }
    // The surface was never primed, so its 4 * 4 = 16 pixels must still hold their initial zeros
    // after all three variants.
    EXPECT_EQ(surface.Pixels(), std::vector<uint32_t>(16, 0u));
}

} // namespace
} // namespace Vela::Test
