#include "framework/graphics/PixelKernels.h"
#include "platform/desktop/PixelRows.h"
#include "platform/desktop/PixelWidening.h"
#include "platform/window/ChangeScan.h"
#include "platform/window/PictureCopier.h"
#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

using namespace Vela;

namespace
{

const uint8_t* SaturationTable()
{
    static uint8_t table[512];
    for (int i = 0; i < 512; ++i)
        table[i] = static_cast<uint8_t>(std::min(i, 255));
    return table;
}

// Random pixels whose alphas favour the values the kernels treat specially,
// in stretches long enough to fill whole registers with one kind: alpha 0,
// alpha 255, black with any alpha, or anything.
std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    size_t stretchEnd = 0;
    uint32_t kind = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (i == stretchEnd)
        {
            stretchEnd = i + 1 + random() % 40;
            kind = random() % 5;
        }
        uint32_t p = random();
        if (kind == 0)
            p &= 0x00ffffff;
        else if (kind == 1)
            p |= 0xff000000;
        else if (kind == 2)
            p &= 0xff000000;
        else if (kind == 3 && random() % 2)
            p = random() % 2 ? p & 0x00ffffff : p | 0xff000000;
        pixels[i] = p;
    }
    return pixels;
}

const char* const kBlitNames[] = {"BlendOver",     "BlendOverColored", "BlendOntoOpaque",
                                  "Copy",          "OverOpaque",       "AddWhite",
                                  "AddWhiteAlpha", "AddColored",       "AddColoredAlpha"};
static_assert(std::size(kBlitNames) == BlitKernel_Count);

const char* const kSurfaceRowNames[] = {"Over", "OverColored", "CopyKeyed",
                                        "Add",  "AddColored",  "Volatile"};
static_assert(std::size(kSurfaceRowNames) == SurfaceRow_Count);

// Premultiplied display words as a cache holds them: each channel scaled by
// (alpha + 1) / 256, the alpha on top.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> words(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const uint32_t p = pixels[i];
        const uint32_t k = (p >> 24) + 1;
        words[i] = (p & 0xff000000) | ((((p >> 16) & 0xff) * k) >> 8) << 16 |
                   ((((p >> 8) & 0xff) * k) >> 8) << 8 | (((p & 0xff) * k) >> 8);
    }
    return words;
}

// Every vector kernel set this build and processor have.
std::vector<std::pair<const char*, const PixelKernelTable*>> VectorTables()
{
    std::vector<std::pair<const char*, const PixelKernelTable*>> tables;
    if (Sse2PixelKernels())
        tables.emplace_back("SSE2", Sse2PixelKernels());
    if (Avx2PixelKernels())
        tables.emplace_back("AVX2", Avx2PixelKernels());
    return tables;
}

} // namespace

TEST(PixelKernels, FastBlitsMatchTheReferenceOnRandomRows)
{
    std::mt19937 random(1234);
    const PixelKernelTable& scalar = ScalarPixelKernels();
    for (auto [name, table] : VectorTables())
        for (int kernel = 0; kernel < BlitKernel_Count; ++kernel)
        {
            SCOPED_TRACE(name);
            const PixelKernelTable& fast = *table;
            SCOPED_TRACE(kBlitNames[kernel]);
            for (int round = 0; round < 40; ++round)
            {
                // Lengths around the vector width, and misaligned starts.
                const int32_t count = round < 20 ? round : 500 + round;
                const int32_t offset = round % 3;
                const std::vector<uint32_t> src = RandomPixels(random, count + offset);
                const std::vector<uint32_t> dest = RandomPixels(random, count + offset);
                const KernelColor color = KernelColor::FromPacked(random(), SaturationTable());
                std::vector<uint32_t> expected = dest;
                std::vector<uint32_t> actual = dest;
                scalar.mBlit[kernel](expected.data() + offset, src.data() + offset, count, color);
                fast.mBlit[kernel](actual.data() + offset, src.data() + offset, count, color);
                ASSERT_EQ(actual, expected) << "count " << count;
            }
        }
}

TEST(PixelKernels, FastSurfaceRowsMatchTheReferenceOnRandomRows)
{
    // Cache words as the kernels get them, and plain pixels for the volatile
    // row; also words that are not premultiplied, which carry between channels.
    std::mt19937 random(4321);
    const PixelKernelTable& scalar = ScalarPixelKernels();
    for (auto [name, table] : VectorTables())
        for (int kernel = 0; kernel < SurfaceRow_Count; ++kernel)
        {
            SCOPED_TRACE(testing::Message() << name << " " << kSurfaceRowNames[kernel]);
            for (int round = 0; round < 60; ++round)
            {
                const int32_t count = round < 20 ? round : round < 40 ? 500 + round : 37;
                const int32_t offset = round % 3;
                const std::vector<uint32_t> pixels = RandomPixels(random, count + offset);
                const std::vector<uint32_t> src =
                    kernel == SurfaceRow_Volatile || round >= 40 ? pixels : Premultiplied(pixels);
                const std::vector<uint32_t> dest = RandomPixels(random, count + offset);
                uint32_t packed = random();
                if (round % 4 == 0)
                    packed |= 0xff000000;
                const KernelColor color = KernelColor::FromPacked(packed, SaturationTable());
                std::vector<uint32_t> expected = dest;
                std::vector<uint32_t> actual = dest;
                scalar.mSurface[kernel](expected.data() + offset, src.data() + offset, count,
                                        color);
                table->mSurface[kernel](actual.data() + offset, src.data() + offset, count, color);
                ASSERT_EQ(actual, expected) << "count " << count << " colour " << packed;
            }
        }
}

// Blocks of rows of a rotation by nothing: texel rows with stretches of hidden texels, at
// fractions from the edges of a texel and anywhere between, onto pixels with and without a top
// byte; nothing beside the rows is touched.
TEST(PixelKernels, FastTranslationRowsMatchTheReference)
{
    std::mt19937 random(2468);
    const PixelKernelTable& scalar = ScalarPixelKernels();
    const int32_t fractions[] = {0, 1, 0x7fff, 0x8000, 0xfffe, 0xffff};
    for (auto [name, table] : VectorTables())
        for (int kernel = 0; kernel < TranslationKernel_Count; ++kernel)
        {
            SCOPED_TRACE(testing::Message() << name << " kernel " << kernel);
            for (int round = 0; round < 80; ++round)
            {
                const int32_t count = round < 24 ? round : round < 40 ? 300 + round : 46;
                const int32_t rows = 1 + round % 4;
                const int32_t offset = round % 3;
                const int64_t stride = count + 1 + offset + round % 5;
                const int64_t pitch = count + offset + 9;
                const std::vector<uint32_t> texels = RandomPixels(random, stride * (rows + 1));
                std::vector<uint32_t> dest = RandomPixels(random, pitch * rows);
                if (round % 2)
                    for (uint32_t& p : dest)
                        p &= 0x00ffffff;
                const int32_t u =
                    round % 3 ? static_cast<int32_t>(random() % 0x10000) : fractions[random() % 6];
                const int32_t v =
                    round % 4 ? static_cast<int32_t>(random() % 0x10000) : fractions[random() % 6];
                const KernelColor color = KernelColor::FromPacked(random(), SaturationTable());
                std::vector<uint32_t> expected = dest;
                std::vector<uint32_t> actual = dest;
                scalar.mTranslation[kernel](expected.data() + offset, pitch, texels.data() + offset,
                                            stride, u, v, count, rows, color);
                table->mTranslation[kernel](actual.data() + offset, pitch, texels.data() + offset,
                                            stride, u, v, count, rows, color);
                ASSERT_EQ(actual, expected) << count << " x " << rows << " at " << u << ", " << v;
            }
        }
}

TEST(PixelKernels, RectanglesDrawTheReferenceRowsAndNothingBeside)
{
    // Blocks of sprite sizes and odd ones inside wider images, both with a
    // margin around: every rectangle kernel, the reference ones included, must
    // draw what the reference row kernel draws row by row and leave the
    // margins alone.
    struct Block
    {
        int32_t mWidth;
        int32_t mHeight;
    };
    const Block blocks[] = {{8, 8}, {32, 3}, {5, 7}, {1, 4}, {19, 2}, {64, 2}, {0, 3}, {4, 0}};
    constexpr int32_t kDestPitch = 80;
    constexpr int32_t kSrcPitch = 70;
    std::mt19937 random(555);
    auto tables = VectorTables();
    tables.emplace_back("reference", &ScalarPixelKernels());
    const PixelKernelTable& scalar = ScalarPixelKernels();
    for (auto [name, table] : tables)
        for (bool surface : {false, true})
            for (int kernel = 0; kernel < (surface ? int{SurfaceRow_Count} : int{BlitKernel_Count});
                 ++kernel)
                for (const Block& block : blocks)
                {
                    SCOPED_TRACE(testing::Message()
                                 << name << " "
                                 << (surface ? kSurfaceRowNames[kernel] : kBlitNames[kernel]) << " "
                                 << block.mWidth << "x" << block.mHeight);
                    const std::vector<uint32_t> pixels = RandomPixels(random, kSrcPitch * 10);
                    const std::vector<uint32_t> src =
                        surface && kernel != SurfaceRow_Volatile ? Premultiplied(pixels) : pixels;
                    const std::vector<uint32_t> dest = RandomPixels(random, kDestPitch * 10);
                    const KernelColor color = KernelColor::FromPacked(random(), SaturationTable());
                    const BlitRowFn row = surface ? scalar.mSurface[kernel] : scalar.mBlit[kernel];
                    const BlitRectFn rect =
                        surface ? table->mSurfaceRect[kernel] : table->mBlitRect[kernel];
                    // The block starts one row and three pixels in, in both images.
                    std::vector<uint32_t> expected = dest;
                    for (int32_t j = 0; j < block.mHeight; ++j)
                        row(expected.data() + (1 + j) * kDestPitch + 3,
                            src.data() + (1 + j) * kSrcPitch + 3, block.mWidth, color);
                    std::vector<uint32_t> actual = dest;
                    rect(actual.data() + kDestPitch + 3, kDestPitch, src.data() + kSrcPitch + 3,
                         kSrcPitch, block.mWidth, block.mHeight, color);
                    ASSERT_EQ(actual, expected);
                }
}

TEST(PixelKernels, FastSurfaceFillsMatchTheReference)
{
    std::mt19937 random(17);
    for (auto [name, table] : VectorTables())
        for (int kernel = 0; kernel < SurfaceFill_Count; ++kernel)
            for (uint32_t weight = 1; weight <= 256; weight += 5)
            {
                SCOPED_TRACE(testing::Message() << name << " fill " << kernel << " " << weight);
                const std::vector<uint32_t> dest = RandomPixels(random, 45);
                const uint32_t value = random() & 0xffffff;
                std::vector<uint32_t> expected = dest;
                std::vector<uint32_t> actual = dest;
                ScalarPixelKernels().mSurfaceFill[kernel](expected.data(), 45, value, weight);
                table->mSurfaceFill[kernel](actual.data(), 45, value, weight);
                ASSERT_EQ(actual, expected);
            }
}

TEST(PixelKernels, FastSurfaceWordsMatchTheReference)
{
    std::mt19937 random(23);
    for (auto [name, table] : VectorTables())
        for (int32_t count : {0, 1, 7, 8, 9, 31, 300})
        {
            SCOPED_TRACE(testing::Message() << name << " count " << count);
            const std::vector<uint32_t> src = RandomPixels(random, static_cast<size_t>(count));
            std::vector<uint32_t> expected(src.size(), 1);
            std::vector<uint32_t> actual(src.size(), 2);
            ScalarPixelKernels().mSurfaceWords(expected.data(), src.data(), count);
            table->mSurfaceWords(actual.data(), src.data(), count);
            ASSERT_EQ(actual, expected);
            ASSERT_EQ(expected, Premultiplied(src));
        }
}

TEST(PixelKernels, FastSmoothStretchRowsMatchTheReference)
{
    // Lengths around the register widths, for the ragged row ends; cells at
    // the row's last texel, whose right neighbour weighs nothing, cells of a
    // window narrower than a texel, whose one texel weighs up to 513, and
    // cells outside the area, which weigh nothing at column 0; accumulators of any
    // size, so sums that wrap and values that saturate come out alike.
    // Columns rising as a growing stretch's do, from any texel to the row's
    // last, read neighbouring texels together; a row holding no texel past
    // its last one shows a read beyond it to the address checker.
    std::mt19937 random(31);
    const PixelKernelTable& scalar = ScalarPixelKernels();
    for (auto [name, table] : VectorTables())
        for (int32_t count : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 333})
            for (bool rising : {false, true})
            {
                SCOPED_TRACE(testing::Message()
                             << name << " count " << count << " rising " << rising);
                const size_t cells = static_cast<size_t>(count);
                const int32_t texels = 1 + static_cast<int32_t>(random() % 40);
                const std::vector<uint32_t> row = RandomPixels(random, static_cast<size_t>(texels));
                std::vector<int32_t> columns(cells);
                std::vector<uint32_t> left(cells), right(cells);
                // Rising: from a column on, by steps below one texel, ending at
                // the last texel where the row runs out first.
                const double from = random() % texels;
                const double step = (random() % 1000) / 1000.0;
                for (size_t i = 0; i < cells; ++i)
                {
                    if (rising)
                    {
                        const double at = std::min(from + step * static_cast<double>(i),
                                                   static_cast<double>(texels - 1));
                        columns[i] = static_cast<int32_t>(at);
                        left[i] = static_cast<uint32_t>((1 - (at - columns[i])) * 257);
                        right[i] = columns[i] + 1 < texels ? 257 - left[i] : 0;
                        continue;
                    }
                    columns[i] = i % 5 == 0 ? texels - 1 : static_cast<int32_t>(random() % texels);
                    left[i] = random() % 258;
                    right[i] = columns[i] + 1 < texels ? 257 - left[i] : 0;
                    if (i % 4 == 1)
                        left[i] = 258 + random() % 256, right[i] = 0;
                    if (i % 7 == 3)
                        columns[i] = 0, left[i] = 0, right[i] = 0;
                }
                std::vector<uint32_t> expected(cells * 4 + 3, 7), actual = expected;
                scalar.mSmoothColumns(expected.data(), row.data(), texels, columns.data(),
                                      left.data(), right.data(), count);
                table->mSmoothColumns(actual.data(), row.data(), texels, columns.data(),
                                      left.data(), right.data(), count);
                ASSERT_EQ(actual, expected) << "columns";

                // Mixed into values and into display words; every fifth cell
                // transparent, which gives the word 0.
                std::vector<uint32_t> a(cells * 4), b(cells * 4);
                for (size_t i = 0; i < a.size(); ++i)
                {
                    a[i] = i % 3 == 0 ? random() : random() % (257 * 256);
                    b[i] = i % 4 == 0 ? random() : random() % (257 * 256);
                    if (i % 20 == 3)
                        a[i] = 0, b[i] = 0;
                }
                const uint32_t weightA = random() % 257;
                for (uint32_t weightB : {256 - weightA, 0u, static_cast<uint32_t>(random())})
                    for (SmoothMixFn PixelKernelTable::*mix :
                         {&PixelKernelTable::mSmoothMix, &PixelKernelTable::mSmoothMixWords})
                    {
                        std::vector<uint32_t> mixedExpected(cells + 2, 9),
                            mixedActual = mixedExpected;
                        (scalar.*mix)(mixedExpected.data(), a.data(), weightA, b.data(), weightB,
                                      count);
                        (table->*mix)(mixedActual.data(), a.data(), weightA, b.data(), weightB,
                                      count);
                        ASSERT_EQ(mixedActual, mixedExpected)
                            << (mix == &PixelKernelTable::mSmoothMix ? "mix " : "words ") << weightA
                            << " " << weightB;
                    }
            }

    // Every channel value at every alpha into display words: a row taken at
    // weight 256 gives each accumulator >> 8.
    std::vector<uint32_t> cells(256 * 256 * 4);
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (uint32_t c = 0; c < 256; ++c)
        {
            uint32_t* cell = &cells[(alpha * 256 + c) * 4];
            cell[0] = c << 8 | 0xff;
            cell[1] = (255 - c) << 8;
            cell[2] = (c ^ 0x5a) << 8 | 0x80;
            cell[3] = alpha << 8;
        }
    std::vector<uint32_t> expected(256 * 256);
    scalar.mSmoothMixWords(expected.data(), cells.data(), 256, cells.data(), 0, 256 * 256);
    for (auto [name, table] : VectorTables())
    {
        std::vector<uint32_t> actual(expected.size());
        table->mSmoothMixWords(actual.data(), cells.data(), 256, cells.data(), 0, 256 * 256);
        ASSERT_EQ(actual, expected) << name << " words of every channel at every alpha";
    }
}

TEST(PixelKernels, CopiesBetweenOverlappingRowsAsMemmoveWould)
{
    for (auto [name, table] : VectorTables())
        for (int32_t shift : {-3, -1, 1, 3, 9})
            for (int32_t count : {7, 8, 21, 40})
            {
                SCOPED_TRACE(testing::Message()
                             << name << " shift " << shift << " count " << count);
                std::vector<uint32_t> expected(64);
                for (size_t i = 0; i < expected.size(); ++i)
                    expected[i] = static_cast<uint32_t>(i) * 0x01010101u;
                std::vector<uint32_t> actual = expected;
                const int32_t from = 12;
                std::memmove(expected.data() + from + shift, expected.data() + from,
                             static_cast<size_t>(count) * 4);
                table->mBlit[BlitKernel_Copy](actual.data() + from + shift, actual.data() + from,
                                              count, KernelColor());
                EXPECT_EQ(actual, expected);
            }
}

TEST(PixelKernels, FastBlendOverMatchesForEveryAlphaPair)
{
    // Every source alpha against every destination alpha, so the divisions
    // of the vector path are checked wherever they can round; once with the
    // destination alpha changing from pixel to pixel and once constant along
    // rows, where the opaque and transparent shortcuts apply.
    std::mt19937 random(99);
    for (bool destAlphaAlongRows : {false, true})
    {
        std::vector<uint32_t> src(256 * 256), dest(256 * 256);
        for (uint32_t sa = 0; sa < 256; ++sa)
        {
            for (uint32_t da = 0; da < 256; ++da)
            {
                const uint32_t at = destAlphaAlongRows ? da * 256 + sa : sa * 256 + da;
                src[at] = sa << 24 | (random() & 0xffffff);
                dest[at] = da << 24 | (random() & 0xffffff);
            }
        }
        for (auto [name, table] : VectorTables())
        {
            for (int kernel : {BlitKernel_BlendOver, BlitKernel_BlendOverColored})
            {
                SCOPED_TRACE(testing::Message()
                             << name << " " << kBlitNames[kernel] << " " << destAlphaAlongRows);
                const KernelColor color = KernelColor::FromPacked(0x80c0ff40, SaturationTable());
                std::vector<uint32_t> expected = dest;
                std::vector<uint32_t> actual = dest;
                ScalarPixelKernels().mBlit[kernel](expected.data(), src.data(), 65536, color);
                table->mBlit[kernel](actual.data(), src.data(), 65536, color);
                EXPECT_EQ(actual, expected);
            }
        }
    }
}

TEST(PixelKernels, FastFillMatchesTheReference)
{
    std::mt19937 random(7);
    std::vector<uint32_t> dest(256 * 4 + 3);
    for (size_t i = 0; i < dest.size(); ++i)
        dest[i] = static_cast<uint32_t>(i / 4) << 24 | (random() & 0xffffff);
    // Opaque stretches take their own path.
    std::fill(dest.begin() + 8, dest.begin() + 40, 0xff336699);
    for (auto [name, table] : VectorTables())
        for (uint32_t alpha = 1; alpha < 255; ++alpha)
        {
            SCOPED_TRACE(name);
            const uint32_t color = alpha << 24 | (random() & 0xffffff);
            std::vector<uint32_t> expected = dest;
            std::vector<uint32_t> actual = dest;
            ScalarPixelKernels().mFillBlend(expected.data(), static_cast<int32_t>(dest.size()),
                                            color);
            table->mFillBlend(actual.data(), static_cast<int32_t>(dest.size()), color);
            ASSERT_EQ(actual, expected) << "alpha " << alpha;
        }
}

TEST(PixelKernels, TheFastTableIsAVectorOneWhereThereIsOne)
{
    const auto tables = VectorTables();
    if (!tables.empty())
    {
        EXPECT_EQ(&FastPixelKernels(), tables.back().second);
    }
}

TEST(PixelKernels, AdditiveWeightsOfTheColour)
{
    const KernelColor color = KernelColor::FromPacked(0x80ff8001, SaturationTable());
    EXPECT_EQ(color.mAlpha, 128);
    EXPECT_EQ(color.mAddRed, 128);
    EXPECT_EQ(color.mAddGreen, 64);
    EXPECT_EQ(color.mAddBlue, 0);
}

namespace Vela
{
namespace
{

// Every change scan of the kernel tables, the scalar one's first.
std::vector<std::pair<const char*, const Platform::ChangeScan*>> ChangeScans()
{
    std::vector<std::pair<const char*, const Platform::ChangeScan*>> scans = {
        {"scalar", &ScalarPixelKernels().mChangeScan}};
    for (auto [name, table] : VectorTables())
        scans.emplace_back(name, &table->mChangeScan);
    return scans;
}

// The source column under the centre of each of count output columns, a row of width columns
// scaled to count and moved along by shift.
std::vector<int32_t> NearestColumns(int32_t width, int32_t count, int32_t shift)
{
    std::vector<int32_t> columns(static_cast<size_t>(count));
    for (int32_t x = 0; x < count; ++x)
        columns[static_cast<size_t>(x)] = (2 * x + 1) * width / (2 * count) + shift;
    return columns;
}

// The runs a row stretch is checked over: rows scaled up (the full-screen fit and odd ones),
// down, unscaled but moved, and too short for a register; with every change scan, its groups
// planned and not (each then works its offsets out); from any start, runs shorter than a
// register, of one, of one and a bit and longer. makeRow(length) makes each row's pixels, as
// many as the columns reach; then visit(scan, map, columns, from, to) for every run, until an
// assertion fails.
template <class MakeRow, class Visit> void ForEachStretchRun(MakeRow makeRow, Visit visit)
{
    struct Case
    {
        const char* name;
        int32_t width;
        int32_t count;
        int32_t shift;
    };
    const Case cases[] = {{"up 800 to 1024", 800, 1024, 0}, {"up 37 to 100", 37, 100, 3},
                          {"down 100 to 37", 100, 37, 0},   {"down 1024 to 800", 1024, 800, 1},
                          {"unscaled, moved", 64, 64, 5},   {"up 5 to 13", 5, 13, 0},
                          {"up 6 to 8", 6, 8, 1},           {"up 9 to 16", 9, 16, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<int32_t> columns = NearestColumns(c.width, c.count, c.shift);
        const int32_t length = c.width + c.shift;
        makeRow(length);
        std::vector<int32_t> groupFirst;
        std::vector<int32_t> offsets;
        Platform::StretchMap::PlanGroups(columns.data(), c.count, length, groupFirst, offsets);
        const std::vector<int32_t> unplanned(groupFirst.size(), -1);
        const std::vector<int32_t>* const plans[] = {&groupFirst, &unplanned};
        for (auto [name, scan] : ChangeScans())
            for (const std::vector<int32_t>* first : plans)
            {
                SCOPED_TRACE(testing::Message()
                             << name << (first == &unplanned ? ", unplanned" : ""));
                const Platform::StretchMap map = {columns.data(), length, first->data(),
                                                  offsets.data()};
                for (const int32_t from : {0, 1, 7, 8, 9, c.count / 2, c.count - 1})
                    for (const int32_t run : {0, 1, 7, 8, 9, 15, 16, 17, 40, c.count})
                    {
                        const int32_t to = std::min(from + run, c.count);
                        SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
                        visit(*scan, map, columns, from, to);
                        if (testing::Test::HasFatalFailure())
                            return;
                    }
            }
    }
}

// Every 5-6-5 value in turn, little-endian from an odd address (bytes + 1).
std::vector<uint8_t> Every565Value()
{
    std::vector<uint8_t> bytes(2 * 65536 + 1);
    for (uint32_t v = 0; v < 65536; ++v)
    {
        bytes[1 + 2 * v] = static_cast<uint8_t>(v);
        bytes[2 + 2 * v] = static_cast<uint8_t>(v >> 8);
    }
    return bytes;
}

// A picture of 8-8-8, 5-6-5 or 5-5-5 pixels in rows of bytes, for a copier.
Platform::PixelRows SourceRows(std::vector<uint8_t>& bytes, int32_t width, int32_t height,
                               int32_t bits, bool is565)
{
    Platform::PixelRows rows;
    rows.bits = bytes.data();
    rows.pitch = width * bits / 8;
    rows.width = width;
    rows.height = height;
    rows.bitsPerPixel = bits;
    if (bits == 32)
    {
        rows.redMask = 0xFF0000;
        rows.greenMask = 0xFF00;
        rows.blueMask = 0xFF;
    }
    else
    {
        rows.redMask = is565 ? 0xF800 : 0x7C00;
        rows.greenMask = is565 ? 0x7E0 : 0x3E0;
        rows.blueMask = 0x1F;
    }
    return rows;
}

Platform::PixelRows WindowRows(std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                               uint32_t alpha)
{
    Platform::PixelRows rows;
    rows.bits = reinterpret_cast<uint8_t*>(pixels.data());
    rows.pitch = width * 4;
    rows.width = width;
    rows.height = height;
    rows.bitsPerPixel = 32;
    rows.redMask = 0xFF0000;
    rows.greenMask = 0xFF00;
    rows.blueMask = 0xFF;
    rows.alphaMask = alpha;
    return rows;
}

// A copier's window after frames of a source (width x height of 8-8-8, 5-6-5 or 5-5-5 pixels)
// shown one after another through fit, and the rectangles each copy returned, with its written
// parts too where asked; the same, as expected, with each table's scan set in turn. The
// scalar one's come back. The window's alpha makes the first picture differ from what it
// held, so that the bits kept are the copier's own.
std::pair<std::vector<uint32_t>, std::vector<LONG>>
ShowWithEveryScan(std::vector<std::vector<uint8_t>>& frames, int32_t width, int32_t height,
                  int32_t bits, bool is565, POINT origin, const Platform::PictureFit& fit,
                  bool withParts)
{
    const RECT all = {0, 0, fit.outputWidth, fit.outputHeight};
    std::vector<std::vector<uint32_t>> windows;
    std::vector<std::vector<LONG>> written;
    for (auto [name, scan] : ChangeScans())
    {
        Platform::SetChangeScan(scan);
        std::vector<uint32_t> window(size_t(fit.outputWidth) * fit.outputHeight);
        const Platform::PixelRows output =
            WindowRows(window, fit.outputWidth, fit.outputHeight, 0xFF000000);
        Platform::PictureCopier copier;
        std::vector<LONG> rects;
        for (std::vector<uint8_t>& frame : frames)
        {
            const Platform::PixelRows source = SourceRows(frame, width, height, bits, is565);
            const RECT part = copier.Copy(source, origin, fit, output, all);
            rects.insert(rects.end(), {part.left, part.top, part.right, part.bottom});
            if (withParts)
                for (const RECT& piece : copier.WrittenParts())
                    rects.insert(rects.end(), {piece.left, piece.top, piece.right, piece.bottom});
        }
        windows.push_back(window);
        written.push_back(rects);
    }
    Platform::SetChangeScan(nullptr);
    for (size_t i = 1; i < windows.size(); ++i)
    {
        EXPECT_EQ(windows[i], windows[0]) << ChangeScans()[i].first;
        EXPECT_EQ(written[i], written[0]) << ChangeScans()[i].first;
    }
    return {windows[0], written[0]};
}

} // namespace

// The present's row stretch writes row[columns[x]] | alpha over exactly the run asked, over
// every run ForEachStretchRun makes. The row is exactly as long as the columns reach, so that
// a read past it shows under the sanitizer.
TEST(PixelKernels, StretchRowsWriteTheNearestPixelsOfTheRunAlone)
{
    std::mt19937 random(42);
    const uint32_t alpha = 0xFF000000;
    std::vector<uint32_t> row;
    ForEachStretchRun([&](int32_t length) { row = RandomPixels(random, size_t(length)); },
                      [&](const Platform::ChangeScan& scan, const Platform::StretchMap& map,
                          const std::vector<int32_t>& columns, int32_t from, int32_t to)
                      {
                          const int32_t count = static_cast<int32_t>(columns.size());
                          std::vector<uint32_t> out(size_t(count), 0x12345678);
                          scan.mStretchRow(out.data(), row.data(), map, from, to, alpha);
                          for (int32_t x = 0; x < count; ++x)
                          {
                              const uint32_t expected =
                                  x >= from && x < to ? row[size_t(columns[size_t(x)])] | alpha
                                                      : 0x12345678;
                              ASSERT_EQ(out[size_t(x)], expected) << "pixel " << x;
                          }
                      });
}

// Every 5-6-5 value widens as the screen's readers widen it, in runs of every length up to a
// few registers, from odd addresses, without a write past the run.
TEST(PixelKernels, WidenedRowsRepeatEachChannelsTopBits)
{
    const std::vector<uint8_t> bytes = Every565Value();
    const uint32_t alpha = 0xFF000000;
    for (auto [name, scan] : ChangeScans())
    {
        SCOPED_TRACE(name);
        std::vector<uint32_t> out(65536 + 1, 0x12345678);
        scan->mWidenRow565(bytes.data() + 1, out.data(), 65536, alpha);
        for (uint32_t v = 0; v < 65536; ++v)
            ASSERT_EQ(out[v], Platform::PixelWidening::Rgb565(v) | alpha) << v;
        ASSERT_EQ(out[65536], 0x12345678u);
        for (int32_t count = 0; count <= 40; ++count)
        {
            std::vector<uint32_t> run(static_cast<size_t>(count) + 1, 0x12345678);
            scan->mWidenRow565(bytes.data() + 1 + 2 * 1000, run.data(), count, 0);
            for (int32_t i = 0; i < count; ++i)
                ASSERT_EQ(run[size_t(i)], Platform::PixelWidening::Rgb565(1000u + i)) << count;
            ASSERT_EQ(run[size_t(count)], 0x12345678u) << count;
        }
    }
}

// The stretch of a 5-6-5 row writes what widening the row and stretching it write, over every
// run ForEachStretchRun makes, read from an odd address. The row is exactly as long as the
// columns reach, so that a read past it shows under the sanitizer. Then every 5-6-5 value,
// through a map that repeats some.
TEST(PixelKernels, Stretched565RowsAreTheWidenedRowsStretched)
{
    const Platform::ChangeScan& scalar = Platform::ScalarChangeScan();
    std::mt19937 random(5);
    const uint32_t alpha = 0xFF000000;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> wide;
    ForEachStretchRun(
        [&](int32_t length)
        {
            // Fresh each time, no larger than the row, for the sanitizer.
            bytes = std::vector<uint8_t>(2 * size_t(length) + 1);
            for (uint8_t& byte : bytes)
                byte = uint8_t(random());
            wide = std::vector<uint32_t>(size_t(length));
            scalar.mWidenRow565(bytes.data() + 1, wide.data(), length, 0);
        },
        [&](const Platform::ChangeScan& scan, const Platform::StretchMap& map,
            const std::vector<int32_t>& columns, int32_t from, int32_t to)
        {
            std::vector<uint32_t> expected(columns.size(), 0x12345678);
            scalar.mStretchRow(expected.data(), wide.data(), map, from, to, alpha);
            std::vector<uint32_t> out(columns.size(), 0x12345678);
            scan.mStretchRow565(out.data(), bytes.data() + 1, map, from, to, alpha);
            ASSERT_EQ(out, expected);
        });

    // Every value, four pixels shown as five, and without alpha.
    const std::vector<uint8_t> values = Every565Value();
    const int32_t count = 65536 * 5 / 4;
    std::vector<int32_t> columns(static_cast<size_t>(count));
    for (int32_t x = 0; x < count; ++x)
        columns[size_t(x)] = x * 4 / 5;
    std::vector<int32_t> groupFirst;
    std::vector<int32_t> offsets;
    Platform::StretchMap::PlanGroups(columns.data(), count, 65536, groupFirst, offsets);
    const Platform::StretchMap map = {columns.data(), 65536, groupFirst.data(), offsets.data()};
    for (auto [name, scan] : ChangeScans())
    {
        SCOPED_TRACE(name);
        std::vector<uint32_t> out(static_cast<size_t>(count));
        scan->mStretchRow565(out.data(), values.data() + 1, map, 0, count, 0);
        for (int32_t x = 0; x < count; ++x)
            ASSERT_EQ(out[size_t(x)], Platform::PixelWidening::Rgb565(uint32_t(columns[size_t(x)])))
                << "pixel " << x;
    }
}

// A scaled present writes the same pixels, rectangles and parts with every table's scan and
// stretch, and what a fresh copy of the last frame writes: random pictures of each source
// layout, scaled up as full screen shows them, by an odd factor between bars, down, and from
// inside a larger source; copied whole, then with random runs of each frame changed.
TEST(PixelKernels, AScaledPresentWritesTheSameWithEveryTable)
{
    struct Fit
    {
        const char* name;
        int32_t pictureWidth;
        int32_t pictureHeight;
        int32_t outputWidth;
        int32_t outputHeight;
        POINT origin;
    };
    const Fit fits[] = {{"800x600 in 1024x768", 800, 600, 1024, 768, {0, 0}},
                        {"37x23 in 100x90, bars", 37, 23, 100, 90, {0, 0}},
                        {"97x61 in 70x40, bars", 97, 61, 70, 40, {0, 0}},
                        {"50x40 from 9,5 in 170x100", 50, 40, 170, 100, {9, 5}}};
    struct Layout
    {
        int32_t bits;
        bool is565;
    };
    std::mt19937 random(7);
    for (const Fit& f : fits)
        for (const Layout layout : {Layout{16, true}, Layout{16, false}, Layout{32, false}})
        {
            SCOPED_TRACE(testing::Message() << f.name << ", " << layout.bits << " bits");
            const int32_t width = f.pictureWidth + f.origin.x + 3;
            const int32_t height = f.pictureHeight + f.origin.y + 2;
            const size_t bytes = size_t(width) * height * layout.bits / 8;
            // The first frame, then frames with random runs of random rows changed.
            std::vector<std::vector<uint8_t>> frames(4);
            frames[0].resize(bytes);
            for (uint8_t& byte : frames[0])
                byte = uint8_t(random());
            for (size_t i = 1; i < frames.size(); ++i)
            {
                frames[i] = frames[i - 1];
                for (int32_t run = 0; run < f.pictureHeight; ++run)
                {
                    const size_t at = random() % bytes;
                    const size_t length = std::min<size_t>(random() % 300, bytes - at);
                    for (size_t k = at; k < at + length; ++k)
                        frames[i][k] = uint8_t(random());
                }
            }
            const Platform::PictureFit fit = Platform::PictureFit::Of(
                f.pictureWidth, f.pictureHeight, f.outputWidth, f.outputHeight);
            const std::vector<uint32_t> shown =
                ShowWithEveryScan(frames, width, height, layout.bits, layout.is565, f.origin, fit,
                                  true)
                    .first;
            std::vector<uint32_t> fresh(size_t(f.outputWidth) * f.outputHeight);
            Platform::PictureCopier copier;
            copier.Copy(SourceRows(frames.back(), width, height, layout.bits, layout.is565),
                        f.origin, fit, WindowRows(fresh, f.outputWidth, f.outputHeight, 0xFF000000),
                        {0, 0, f.outputWidth, f.outputHeight});
            EXPECT_EQ(shown, fresh) << "the changes shown are the last frame";
        }
}

// The present's change finder: every table's scan finds the groups the scalar one finds, first
// and last, in rows whose length is no whole number of groups or registers, from starts inside a
// group, with a difference in the first byte, the last, on either side of a group's edge, or none;
// and in rows that differ everywhere but one byte, or nowhere.
TEST(PixelKernels, ChangeScansFindTheGroupsTheScalarScanFinds)
{
    const Platform::ChangeScan& scalar = Platform::ScalarChangeScan();
    std::vector<uint8_t> a(300);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<uint8_t>(i * 7 + 3);
    for (auto [name, scan] : ChangeScans())
    {
        SCOPED_TRACE(name);
        for (const size_t length : {0, 1, 15, 31, 32, 33, 63, 64, 65, 96, 200, 257})
        {
            for (const size_t from : {0, 1, 16, 31, 32, 33})
            {
                if (from > length)
                    continue;
                for (const int64_t at :
                     {int64_t{-1}, int64_t(from), int64_t(from) + 15, int64_t{31}, int64_t{32},
                      int64_t{63}, int64_t{64}, int64_t(length) - 1})
                {
                    if (at >= 0 && (at < int64_t(from) || at >= int64_t(length)))
                        continue;
                    SCOPED_TRACE(testing::Message()
                                 << length << " bytes from " << from << ", differing at " << at);
                    // One byte changed: found in the group holding it.
                    std::vector<uint8_t> b = a;
                    if (at >= 0)
                        b[static_cast<size_t>(at)] ^= 0x40;
                    const size_t expected =
                        at < 0 ? length : from + (static_cast<size_t>(at) - from) / 32 * 32;
                    EXPECT_EQ(scan->mFindDiffer(a.data(), b.data(), from, length), expected);
                    EXPECT_EQ(scalar.mFindDiffer(a.data(), b.data(), from, length), expected);
                    // Found from the end too: the end of that group, cut at the row's end.
                    const size_t lastEnd = at < 0 ? from : std::min(length, expected + size_t{32});
                    EXPECT_EQ(scan->mFindLastDiffer(a.data(), b.data(), from, length), lastEnd);
                    EXPECT_EQ(scalar.mFindLastDiffer(a.data(), b.data(), from, length), lastEnd);
                    // Every byte changed but that one: a group holding only it agrees.
                    for (uint8_t& byte : b)
                        byte ^= 0x40;
                    EXPECT_EQ(scan->mFindDiffer(a.data(), b.data(), from, length),
                              scalar.mFindDiffer(a.data(), b.data(), from, length));
                    EXPECT_EQ(scan->mFindLastDiffer(a.data(), b.data(), from, length),
                              scalar.mFindLastDiffer(a.data(), b.data(), from, length));
                    // Rows that agree throughout.
                    EXPECT_EQ(scan->mFindDiffer(a.data(), a.data(), from, length), length);
                    EXPECT_EQ(scan->mFindLastDiffer(a.data(), a.data(), from, length), from);
                }
            }
        }
    }
}

// A present compares its frame with the one it showed through whichever scan is set, and
// writes the same pixels and parts with each: the last pixel of rows whose length is no whole
// number of groups, the first, a run across groups.
TEST(PixelKernels, APresentWritesTheSameWithEveryChangeScan)
{
    struct Case
    {
        int32_t bits;
        int32_t width;
    };
    for (const Case c : {Case{16, 37}, Case{32, 29}, Case{16, 800}, Case{32, 41}})
    {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << " wide");
        const int32_t height = 4;
        const int32_t bytes = c.bits / 8;
        std::vector<std::vector<uint8_t>> frames(3);
        for (std::vector<uint8_t>& frame : frames)
            frame.assign(static_cast<size_t>(c.width) * bytes * height, 0x5a);
        // The last pixel of the first row and the first of the second, then a run in the
        // third as well.
        frames[1][static_cast<size_t>(c.width) * bytes - 1] ^= 0x21;
        frames[1][static_cast<size_t>(c.width) * bytes] ^= 0x42;
        frames[2] = frames[1];
        for (int32_t x = c.width / 3; x < c.width / 3 + 19 && x < c.width; ++x)
            frames[2][(2 * static_cast<size_t>(c.width) + x) * bytes] ^= 0x18;
        const Platform::PictureFit fit = Platform::PictureFit::Of(c.width, height, c.width, height);
        const std::vector<LONG> parts =
            ShowWithEveryScan(frames, c.width, height, c.bits, true, {0, 0}, fit, false).second;
        // The scalar scan found the changes: the last two frames wrote only some rows.
        ASSERT_EQ(parts.size(), 12u);
        EXPECT_EQ(parts[5], 0) << "from the first row";
        EXPECT_EQ(parts[7], 2) << "to the second";
        EXPECT_EQ(parts[9], 2) << "the third row alone";
    }
}

} // namespace Vela
