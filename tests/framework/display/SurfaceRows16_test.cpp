/*
 * Feeds the same random row to a layout's template and to the matching kernel of a table, and
 * requires identical 16-bit results. TemplateRow wraps the row in a surface one pixel high and
 * calls the fill, blit or add template; KernelRow picks the kernel by layout and kind.
 * ExpectSameRow runs both on copies of one destination row, and the two tests loop over tables,
 * layouts and inputs. Source words already hold pixels in the layout under test, so no image is
 * involved.
 */
#include "framework/display/FixedPixelFormat.h"
#include "framework/display/SaturationTable.h"
#include "framework/display/SurfaceAddKernels.h"
#include "framework/display/SurfaceBlitKernels.h"
#include "framework/display/SurfaceFillKernels.h"
#include "framework/display/SurfaceRowKernels.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/PixelKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

// The row kernels of the 16-bit layouts, every instruction set, against the
// per-layout templates they stand in for, bit for bit.
namespace Vela::Test
{
namespace
{

using Rgb565 = FixedPixelFormat<uint16_t, 0xF800, 0x7E0, 0x1F>;
using Rgb555 = FixedPixelFormat<uint16_t, 0x7C00, 0x3E0, 0x1F>;

// The values index kKernelNames and the lookup array in KernelRow, so all three must keep the same
// order.
enum Kernel16
{
    Kernel16_Fill,
    Kernel16_Over,
    Kernel16_OverColored,
    Kernel16_Add,
    Kernel16_AddColored,
};

const char* const kKernelNames[] = {"fill", "over", "over coloured", "add", "add coloured"};

// The SSE2 and AVX2 getters can return null, and such a set is left out, so the tests then pass
// without having covered it. The scalar set is in the list on every machine and comes first.
std::vector<std::pair<const char*, const PixelKernelTable*>> AllTables()
{
    std::vector<std::pair<const char*, const PixelKernelTable*>> tables{
        {"scalar", &ScalarPixelKernels()}};
    if (Sse2PixelKernels())
        tables.emplace_back("SSE2", Sse2PixelKernels());
    if (Avx2PixelKernels())
        tables.emplace_back("AVX2", Avx2PixelKernels());
    return tables;
}

// One row drawn by the template of a layout. Every pixel is a run of its own,
// so the template classes each by its own word as the row kernels do.
template <class Format>
void TemplateRow(Kernel16 kernel, uint16_t* dest, const uint32_t* words, int32_t count,
                 const SurfaceColor& color)
{
    // The pitch is in bytes, two for each pixel: a row of 40 pixels has a pitch of 80.
    SurfaceTarget target;
    target.mBits = reinterpret_cast<uint8_t*>(dest);
    target.mPitch = count * 2;
    target.mWidth = count;
    target.mHeight = 1;
    target.mBitCount = 16;
    // The display's saturation tables, which the additive templates look sums up in.
    static const std::vector<int32_t> five = MakeSaturationTable(5);
    static const std::vector<int32_t> six = MakeSaturationTable(6);
    // Holds bare pointers into the two tables, which are static and so outlive the call. Only
    // green of 5-6-5 has six bits; that layout gets five, six, five, and 5-5-5 gets the five-bit
    // table three times.
    SurfaceChannels channels;
    for (int c = 0; c < 3; ++c)
        channels.mTable[c] = Format::Bits(c) == 6 ? six.data() : five.data();
    // One run length for each pixel. The source keeps only a pointer to it, so the vector must
    // live until the template has returned.
    const std::vector<uint8_t> runs(static_cast<size_t>(count), 1);
    SurfaceSource source;
    source.mWords = words;
    source.mRuns = runs.data();
    source.mWidth = count;
    source.mHeight = 1;
    const Rect rect(0, 0, count, 1);
    if (kernel == Kernel16_Fill)
        SurfaceFill::Blend<Format>(target, channels, rect, color);
    else if (kernel == Kernel16_Over)
        SurfaceBlit::Runs<Format, DirectSourceWords, false>(target, channels, source, 0, 0, rect,
                                                            color);
    else if (kernel == Kernel16_OverColored)
        SurfaceBlit::RunsColored<Format, DirectSourceWords, false>(target, channels, source, 0, 0,
                                                                   rect, color);
    else if (kernel == Kernel16_Add)
        SurfaceAdd::White<Format, DirectSourceWords, false>(target, channels, source, 0, 0, rect,
                                                            color);
    else
        SurfaceAdd::Colored<Format, DirectSourceWords, false>(target, channels, source, 0, 0, rect,
                                                              color);
}

void KernelRow(const PixelKernelTable& table, Surface16Layout layout, Kernel16 kernel,
               uint16_t* dest, const uint32_t* words, int32_t count, const SurfaceColor& color)
{
    if (kernel == Kernel16_Fill)
    {
        // A fill reads no source words. The colour's share is worked out once for the layout, and
        // the kernel gets it together with 256 - alpha, which runs from 1 for an opaque colour to
        // 256 for a fully transparent one.
        const uint32_t value = layout == Surface16_565
                                   ? SurfaceFill::BlendConstant(Rgb565({}, {}), color)
                                   : SurfaceFill::BlendConstant(Rgb555({}, {}), color);
        table.mSurface16Fill[layout](dest, count, value, 256 - color.mAlpha);
        return;
    }
    // Indexed by Kernel16. The first entry only fills the place of Kernel16_Fill, which has
    // returned by now.
    const Surface16Kernel kernels[] = {Surface16_Over, Surface16_Over, Surface16_OverColored,
                                       Surface16_Add, Surface16_AddColored};
    table.mSurface16[layout][kernels[kernel]](dest, words, count, SurfaceRows::RowColor(color));
}

// Draws one row both ways and compares.
void ExpectSameRow(const PixelKernelTable& table, Surface16Layout layout, Kernel16 kernel,
                   const std::vector<uint16_t>& dest, const std::vector<uint32_t>& words,
                   const SurfaceColor& color)
{
    // The destination sets the length, so words must hold at least as many entries.
    const int32_t count = static_cast<int32_t>(dest.size());
    std::vector<uint16_t> expected = dest;
    std::vector<uint16_t> actual = dest;
    if (layout == Surface16_565)
        TemplateRow<Rgb565>(kernel, expected.data(), words.data(), count, color);
    else
        TemplateRow<Rgb555>(kernel, expected.data(), words.data(), count, color);
    KernelRow(table, layout, kernel, actual.data(), words.data(), count, color);
    // A failed ASSERT leaves only this function, so the calling loop goes on with its next row.
    ASSERT_EQ(actual, expected) << "count " << count << ", colour alpha " << color.mAlpha;
}

const uint32_t kEdgeAlphas[] = {0, 1, 254, 255};

// About half of the draws come from the edge alphas, so 255, for one, turns up roughly once in
// eight instead of once in 256. That exercises the transparent and opaque cases often, next to
// ordinary blending.
uint32_t SomeAlpha(std::mt19937& random)
{
    return random() % 2 ? kEdgeAlphas[random() % 4] : random() % 256;
}

TEST(Surface16Rows, EveryKernelSetDrawsLikeTheLayoutTemplates)
{
    // The fixed seed repeats the same rows in every run of a build. One generator serves all the
    // loops, so an added or removed draw changes every row after it.
    std::mt19937 random(42);
    for (auto [name, table] : AllTables())
        for (Surface16Layout layout : {Surface16_565, Surface16_555})
            for (Kernel16 kernel : {Kernel16_Fill, Kernel16_Over, Kernel16_OverColored,
                                    Kernel16_Add, Kernel16_AddColored})
            {
                SCOPED_TRACE(name);
                SCOPED_TRACE(layout == Surface16_565 ? "5-6-5" : "5-5-5");
                SCOPED_TRACE(kKernelNames[kernel]);
                // Ragged lengths around the register widths, each several times;
                // words with bits set beside the pixel that must not count, and
                // pixels beyond the premultiplied range, whose sums carry; the additive
                // templates leave a pixel alone only when the low 24 bits are 0.
                for (int32_t round = 0; round < 160; ++round)
                {
                    // Runs from 1 to 40 and starts again, so 160 rounds give each length four
                    // times. An AVX2 register holds 16 of these pixels; 40 is two of them and a
                    // remainder of 8.
                    const int32_t count = 1 + round % 40;
                    std::vector<uint16_t> dest(static_cast<size_t>(count));
                    std::vector<uint32_t> words(static_cast<size_t>(count));
                    for (uint16_t& d : dest)
                        d = static_cast<uint16_t>(random());
                    for (uint32_t& w : words)
                    {
                        // The top byte is the alpha and the low 16 bits are the pixel; bits 16 to
                        // 23 are the ones beside it, as is bit 15 at 5-5-5. Of the masks below,
                        // 0xffff0000 clears the pixel but keeps bits 16 to 23, and 0xff000000
                        // clears both.
                        w = SomeAlpha(random) << 24 | (random() & 0xffffff);
                        // Now and then no pixel, beside bits or alone: nothing to add.
                        if (random() % 6 == 0)
                            w &= random() % 2 ? 0xffff0000u : 0xff000000u;
                    }
                    const uint32_t packed = random();
                    const SurfaceColor color(Color(static_cast<int32_t>(packed & 0xff),
                                                   static_cast<int32_t>((packed >> 8) & 0xff),
                                                   static_cast<int32_t>((packed >> 16) & 0xff),
                                                   static_cast<int32_t>(SomeAlpha(random))));
                    ExpectSameRow(*table, layout, kernel, dest, words, color);
                }
            }
}

// Every source alpha under every colour alpha: all of the (A x alpha) / 255
// the coloured rows divide.
TEST(Surface16Rows, ColoredRowsMatchForEveryAlphaPair)
{
    std::mt19937 random(7);
    // The index doubles as the source alpha, so one row holds all 256 of them and the loop over
    // colorAlpha completes the 65536 pairs. A length of 256 fills whole registers; leftover pixels
    // are the other test's part.
    std::vector<uint16_t> dest(256);
    std::vector<uint32_t> words(256);
    for (auto [name, table] : AllTables())
        for (Surface16Layout layout : {Surface16_565, Surface16_555})
            for (int32_t colorAlpha = 0; colorAlpha < 256; ++colorAlpha)
            {
                SCOPED_TRACE(name);
                for (uint32_t a = 0; a < 256; ++a)
                {
                    dest[a] = static_cast<uint16_t>(random());
                    words[a] = a << 24 | (random() & 0xffff);
                }
                // Only the alpha varies. The three channels differ, so a kernel that swapped two
                // of them would show.
                const SurfaceColor color(Color(200, 90, 255, colorAlpha));
                ExpectSameRow(*table, layout, Kernel16_OverColored, dest, words, color);
            }
}

} // namespace
} // namespace Vela::Test
