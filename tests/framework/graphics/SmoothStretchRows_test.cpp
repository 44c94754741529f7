/*
 * Checks a row-by-row stretch engine against a slow, plain model of the same arithmetic. Reference
 * filters a window of the source across into one buffer and then down into another, and the tests
 * demand its values bit for bit, so its truncations and weight scales have to change together with
 * the engine's. The engine is started with Begin and then asked for whole rows through Rows, or
 * for the display words of a part through Words. Reused engines run on the same input as new ones,
 * to show that nothing kept from an earlier stretch alters a later one.
 */
#include "framework/graphics/PixelMath.h"
#include "framework/graphics/SmoothStretchRows.h"
#include "tests/framework/graphics/MemoryImageTestSupport.h"

#include <cmath>
#include <random>

using namespace Vela;
using Vela::Testing::ImageTest;

namespace
{

// The two passes written plainly, whole buffers at a time: the stretched
// values that the row-by-row engine must hand out.
std::vector<uint32_t> Reference(MemoryImage& source, const FRect& window, int32_t width,
                                int32_t height)
{
    // The whole source pixels that the window touches, clipped to the picture. A window at 1.5 of
    // width 6 starts at column 1 and takes ceil(0.5 + 6) = 7 columns, if the source has that many.
    const int64_t areaX = std::max<int64_t>(static_cast<int64_t>(std::floor(window.mX)), 0);
    const int64_t areaY = std::max<int64_t>(static_cast<int64_t>(std::floor(window.mY)), 0);
    const int64_t columns = std::min<int64_t>(
        static_cast<int64_t>(std::ceil(window.mX - areaX + window.mWidth)), source.mWidth - areaX);
    const int64_t rows =
        std::min<int64_t>(static_cast<int64_t>(std::ceil(window.mY - areaY + window.mHeight)),
                          source.mHeight - areaY);
    const uint32_t* bits = source.GetBits();
    // Output column j lives in cell j + 1. Cell 0 and the three cells after the last column catch
    // the shares of edge pixels that fall outside the window, and are never copied out. The rows
    // of down have the same margin.
    const int64_t cells = width + 4;
    std::vector<uint32_t> across(static_cast<size_t>(rows * cells * 4), 0);
    std::vector<uint32_t> down(static_cast<size_t>((height + 4) * cells * 4), 0);
    // Sums the four 8-bit channels apart in 32-bit cells. The full weight is 257 across and 256
    // down, and 255 * 257 * 256 >> 16 is 255, so a plain colour keeps its value where the weights
    // add up in full.
    auto add = [](uint32_t* cell, uint32_t weight, uint32_t texel)
    {
        for (int c = 0; c < 4; ++c)
            cell[c] += weight * ((texel >> (8 * c)) & 0xff);
    };
    for (int64_t r = 0; r < rows; ++r)
    {
        uint32_t* row = &across[static_cast<size_t>(r * cells * 4)];
        auto texel = [&](int64_t column)
        { return bits[(areaY + r) * source.mWidth + areaX + column]; };
        // Each axis picks its own filter: shrinking spreads every source pixel over the cells it
        // covers, enlarging samples between two neighbouring pixels.
        if (width <= window.mWidth)
        {
            // The number of output cells that one source column covers; it is at most 1 here, so a
            // column touches no more than two cells.
            const double g = width / window.mWidth;
            for (int64_t i = 0; i < columns; ++i)
            {
                // The column's left edge, in cells. For a window at 1.5 of width 6 shrunk to 4, g
                // is 0.667 and column 0 runs from 0.667 to 1.333: cells 0 and 1 get a weight of 85
                // each, and the share in cell 0 is lost in the margin.
                const double h = g * (areaX - window.mX) + 1 + g * static_cast<double>(i);
                const int64_t first = static_cast<int64_t>(h), last = static_cast<int64_t>(h + g);
                auto to = [&](int64_t cell, uint32_t weight)
                {
                    if (cell >= 0 && cell < cells)
                        add(&row[cell * 4], weight, texel(i));
                };
                if (first == last)
                    to(first, static_cast<uint32_t>(g * 257));
                else
                {
                    to(first, static_cast<uint32_t>((last - h) * 257));
                    to(first + 1, static_cast<uint32_t>((g + h - last) * 257));
                }
            }
        }
        else
        {
            // Puts the first sample at the window's start and the last one mWidth - 1 further on.
            // A single output pixel takes step 0, which avoids dividing by zero, and a window
            // narrower than 1 gives a negative step.
            const double step = width > 1 ? (window.mWidth - 1) / (width - 1) : 0.0;
            for (int32_t i = 1; i <= width; ++i)
            {
                const double o = step * (i - 1) + window.mX;
                const int64_t column = static_cast<int64_t>(o) - areaX;
                // The left pixel's weight; the right one gets the rest of 257. For a window at 1
                // of width 3 enlarged to 5, step is 0.5 and i = 2 samples at 1.5: 128 for column 0
                // and 129 for column 1.
                const uint32_t g = static_cast<uint32_t>((1 - (o - static_cast<int64_t>(o))) * 257);
                // A negative step can carry the sample left of the first column; its cell then
                // stays 0.
                if (column < 0 || column >= columns)
                    continue;
                add(&row[i * 4], g, texel(column));
                // At the last column the missing neighbour adds nothing and its share is dropped.
                // The pass down differs: there the last row takes the full weight of 256.
                if (column + 1 < columns)
                    add(&row[i * 4], 257 - g, texel(column + 1));
            }
        }
    }
    // Adds one filtered row to an output row and ignores indices outside either buffer, so the
    // loops below may pass rows beyond the edges.
    auto addRow = [&](int64_t target, uint32_t weight, int64_t from)
    {
        if (target < 0 || target >= height + 4 || from < 0 || from >= rows)
            return;
        for (int64_t c = 0; c < cells * 4; ++c)
            down[static_cast<size_t>(target * cells * 4 + c)] +=
                weight * across[static_cast<size_t>(from * cells * 4 + c)];
    };
    if (height <= window.mHeight)
    {
        const double h = height / window.mHeight;
        for (int64_t i = 0; i < rows; ++i)
        {
            // The same spreading as across, with weights out of 256. For a window at 2.25 of
            // height 5 shrunk to 3, h is 0.6 and row 0 runs from 0.85 to 1.45: target row 0 gets
            // 38 and row 1 gets 115.
            const double o = h * (areaY - window.mY) + 1 + h * static_cast<double>(i);
            const int64_t first = static_cast<int64_t>(std::floor(o));
            const int64_t last = static_cast<int64_t>(std::floor(o + h));
            if (first == last)
                addRow(first, static_cast<uint32_t>(h * 256), i);
            else
            {
                addRow(first, static_cast<uint32_t>((last - o) * 256), i);
                addRow(last, static_cast<uint32_t>((o + h - last) * 256), i);
            }
        }
    }
    else
    {
        const double step = height > 1 ? (window.mHeight - 1) / (height - 1) : 0.0;
        for (int32_t i = 1; i <= height; ++i)
        {
            const double q = (window.mY - static_cast<int64_t>(window.mY)) + step * (i - 1);
            const int64_t l = static_cast<int64_t>(q);
            const uint32_t k = static_cast<uint32_t>((1 - (q - l)) * 256);
            if (l + 1 >= rows)
                addRow(i, 256, l);
            else
            {
                addRow(i, k, l);
                addRow(i, 256 - k, l + 1);
            }
        }
    }
    std::vector<uint32_t> values;
    for (int64_t i = 0; i < height; ++i)
        for (int64_t j = 0; j < width; ++j)
        {
            uint32_t value = 0;
            // The shift undoes both weight scales, and the cap at 255 keeps a channel from
            // spilling into the next one.
            for (int c = 0; c < 4; ++c)
                value |=
                    std::min<uint32_t>(
                        down[static_cast<size_t>(((i + 1) * cells + j + 1) * 4 + c)] >> 16, 255)
                    << (8 * c);
            values.push_back(value);
        }
    return values;
}

using SmoothStretchRowsTest = ImageTest;

TEST_F(SmoothStretchRowsTest, RowsMatchTheTwoPassesOverWholeBuffers)
{
    std::mt19937 random(23);
    std::vector<uint32_t> pixels(9 * 7);
    for (uint32_t& p : pixels)
        p = random();
    auto source = MakeImage(9, 7, pixels);
    // The same picture through a palette.
    auto palettized = MakeImage(9, 7, pixels);
    ASSERT_TRUE(palettized->Palettize());
    // Another picture of the same size, stretched with the same tables, and
    // a smaller one, whose edge cuts some windows short.
    std::vector<uint32_t> others(pixels.size());
    for (uint32_t& p : others)
        p = random();
    auto other = MakeImage(9, 7, others);
    auto small = MakeImage(6, 5, std::vector<uint32_t>(others.begin(), others.begin() + 30));
    // One engine for every round as well as a new one for each: what it
    // keeps from a bigger or smaller stretch, or from another picture at the
    // same size, leaves its results as a new one's. Windows are kept for two
    // rounds, the sizes changed.
    SmoothStretchRows reused;
    // A window ends before 9 on either axis, so the big pictures' 9 columns hold it whole, while
    // their 7 rows and the small picture's 6 by 5 pixels can cut it. Output sizes from 1 to 14
    // against these windows reach both shrinking and enlarging.
    std::uniform_real_distribution<double> start(0, 4), size(0.3, 5);
    FRect window;
    for (int round = 0; round < 300; ++round)
    {
        if (round % 2 == 0)
            window = FRect(start(random), start(random), size(random), size(random));
        const int32_t width = 1 + static_cast<int32_t>(random() % 14);
        const int32_t height = 1 + static_cast<int32_t>(random() % 14);
        const int32_t x = static_cast<int32_t>(random() % width);
        const int32_t y = static_cast<int32_t>(random() % height);
        // The extents stop at the output's edge, so the area is never empty and never reaches
        // outside: width 14 with x 13 leaves an extent of 1.
        const Rect area(x, y, 1 + static_cast<int32_t>(random() % (width - x)),
                        1 + static_cast<int32_t>(random() % (height - y)));
        // Each picture after one of other pixels.
        for (MemoryImage* image : {other.get(), palettized.get(), small.get(), source.get()})
        {
            SCOPED_TRACE(testing::Message() << round << ": " << width << " x " << height << " of "
                                            << image->mWidth << " x " << image->mHeight);
            // The palettized copy holds the same pixels as source, so the model reads source for
            // it and needs no palette handling.
            const std::vector<uint32_t> want =
                Reference(image == palettized.get() ? *source : *image, window, width, height);
            SmoothStretchRows fresh;
            for (SmoothStretchRows* stretch : {&fresh, &reused})
            {
                ASSERT_TRUE(stretch->Begin(*image, window, width, height));
                std::vector<uint32_t> values;
                stretch->Rows([&](int32_t, const uint32_t* row)
                              { values.insert(values.end(), row, row + width); });
                ASSERT_EQ(values, want);
            }
            // The display words of a part of the picture, from the same engine.
            ASSERT_TRUE(reused.Begin(*image, window, width, height));
            std::vector<uint32_t> got, wanted;
            int32_t next = area.mY;
            reused.Words(area,
                         [&](int32_t i, const uint32_t* row)
                         {
                             // Rows must come in order, numbered by their place in the whole
                             // picture, and each pointer starts at the area's left column.
                             EXPECT_EQ(i, next++);
                             got.insert(got.end(), row, row + area.mWidth);
                         });
            // The model's full picture is cropped to the area, so a part must give the same words
            // as the whole would.
            for (int32_t i = area.mY; i < area.mY + area.mHeight; ++i)
                for (int32_t j = area.mX; j < area.mX + area.mWidth; ++j)
                    wanted.push_back(SurfacePixelMath::Word(
                        PixelMath::OverClear(want[static_cast<size_t>(i * width + j)])));
            ASSERT_EQ(got, wanted) << "words of " << area.mX << ", " << area.mY;
        }
    }
}

TEST_F(SmoothStretchRowsTest, AnEngineKeepsWorkingAfterLettingGoOfABigBuffer)
{
    // A shrink whose buffer is too big to keep, between small stretches.
    std::mt19937 random(29);
    std::vector<uint32_t> pixels(400 * 300);
    for (uint32_t& p : pixels)
        p = random();
    auto source = MakeImage(400, 300, pixels);
    SmoothStretchRows reused;
    struct Case
    {
        FRect mWindow;
        int32_t mWidth;
        int32_t mHeight;
    };
    // The second case shrinks 400 by 300 pixels to 300 by 250. The last two share an output size
    // but not a window, so tables kept for the size alone would give wrong rows.
    for (const Case& c : {Case{FRect(1.5, 2.25, 6, 5), 4, 3}, Case{FRect(0, 0, 400, 300), 300, 250},
                          Case{FRect(0.5, 0.5, 7, 6), 5, 4}, Case{FRect(2, 1, 5, 9), 5, 4}})
    {
        SCOPED_TRACE(testing::Message() << c.mWidth << " x " << c.mHeight);
        ASSERT_TRUE(reused.Begin(*source, c.mWindow, c.mWidth, c.mHeight));
        std::vector<uint32_t> values;
        reused.Rows([&](int32_t, const uint32_t* row)
                    { values.insert(values.end(), row, row + c.mWidth); });
        ASSERT_EQ(values, Reference(*source, c.mWindow, c.mWidth, c.mHeight));
    }
}

} // namespace
