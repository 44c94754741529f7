#include "framework/graphics/SmoothStretchRows.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelKernels.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

SmoothStretchRows& SmoothStretchRows::ForThisThread()
{
    static thread_local SmoothStretchRows stretch;
    return stretch;
}

bool SmoothStretchRows::Begin(MemoryImage& source, const FRect& window, int32_t width,
                              int32_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    // The source area: whole texels covering the window, inside the source.
    Geometry geometry;
    geometry.mWindow = window;
    geometry.mWidth = width;
    geometry.mHeight = height;
    geometry.mAreaX = std::max<int64_t>(static_cast<int64_t>(std::floor(window.mX)), 0);
    geometry.mAreaY = std::max<int64_t>(static_cast<int64_t>(std::floor(window.mY)), 0);
    geometry.mColumns = std::min<int64_t>(
        static_cast<int64_t>(std::ceil(window.mX - geometry.mAreaX + window.mWidth)),
        source.mWidth - geometry.mAreaX);
    geometry.mRows = std::min<int64_t>(
        static_cast<int64_t>(std::ceil(window.mY - geometry.mAreaY + window.mHeight)),
        source.mHeight - geometry.mAreaY);
    if (geometry.mColumns < 1 || geometry.mRows < 1)
        return false;
    mBits = nullptr;
    mTable = nullptr;
    mIndices = nullptr;
    if (source.IsPalettized())
    {
        mTable = source.mColorTable;
        mIndices = source.mColorIndices;
    }
    else
    {
        mBits = source.GetBits();
        if (!mBits)
            return false;
    }
    mKernels = &FastPixelKernels();
    mStride = source.mWidth;
    mAreaX = geometry.mAreaX;
    mAreaY = geometry.mAreaY;
    mSourceRows = static_cast<int32_t>(geometry.mRows);
    mColumns = static_cast<int32_t>(geometry.mColumns);
    mWidth = width;
    mHeight = height;
    mCells = width + 4;
    if (!mHasTables || !(geometry == mTablesFor))
        MakeTables(geometry);

    const size_t rowSize = static_cast<size_t>(mCells) * kChannels;
    if (mGrowingDown)
    {
        // Rows of the last picture are not at hand.
        mAcrossRow[0] = -1;
        mAcrossRow[1] = -1;
        return true;
    }
    // Shrinking down: the rows are summed into a buffer of their own first.
    mDown.assign(static_cast<size_t>(height + 4) * rowSize, 0);
    uint32_t* const across = mAcross[0].data();
    auto addRow = [&](int64_t target, uint32_t weight)
    {
        if (target < 0 || target >= height + 4)
            return;
        uint32_t* out = mDown.data() + static_cast<size_t>(target) * rowSize;
        for (size_t c = 0; c < rowSize; ++c)
            out[c] += weight * across[c];
    };
    const double h = height / window.mHeight;
    for (int64_t i = 0; i < geometry.mRows; ++i)
    {
        MakeAcross(static_cast<int32_t>(i), across);
        const double o = h * (mAreaY - window.mY) + 1 + h * static_cast<double>(i);
        const int64_t first = static_cast<int64_t>(std::floor(o));
        const int64_t last = static_cast<int64_t>(std::floor(o + h));
        if (first == last)
        {
            addRow(first, static_cast<uint32_t>(h * 256));
        }
        else
        {
            addRow(first, static_cast<uint32_t>((last - o) * 256));
            addRow(last, static_cast<uint32_t>((o + h - last) * 256));
        }
    }
    return true;
}

void SmoothStretchRows::MakeTables(const Geometry& geometry)
{
    const FRect& window = geometry.mWindow;
    const int64_t areaX = geometry.mAreaX;
    const int64_t columns = geometry.mColumns;
    const int64_t rows = geometry.mRows;
    const int32_t width = geometry.mWidth;
    const int32_t height = geometry.mHeight;

    // Horizontal pass: the cells and weights depend on the column only.
    mShares.clear();
    mGrowingAcross = width > window.mWidth;
    auto share = [&](int64_t column, int64_t cell, uint32_t weight)
    {
        // Positions come from floating point: a cell outside the row is dropped.
        if (cell >= 0 && cell < mCells)
            mShares.push_back({static_cast<int32_t>(column), static_cast<int32_t>(cell), weight});
    };
    if (width <= window.mWidth)
    {
        const double g = width / window.mWidth;
        for (int64_t i = 0; i < columns; ++i)
        {
            const double h = g * (areaX - window.mX) + 1 + g * static_cast<double>(i);
            const int64_t first = static_cast<int64_t>(h);
            const int64_t last = static_cast<int64_t>(h + g);
            if (first == last)
            {
                share(i, first, static_cast<uint32_t>(g * 257));
            }
            else
            {
                share(i, first, static_cast<uint32_t>((last - h) * 257));
                share(i, first + 1, static_cast<uint32_t>((g + h - last) * 257));
            }
        }
    }
    else
    {
        // A single destination column takes the position of the first texel.
        const double step = width > 1 ? (window.mWidth - 1) / (width - 1) : 0.0;
        mColumnOf.assign(static_cast<size_t>(width), 0);
        mLeftWeight.assign(static_cast<size_t>(width), 0);
        mRightWeight.assign(static_cast<size_t>(width), 0);
        for (int32_t i = 1; i <= width; ++i)
        {
            const double o = step * (i - 1) + window.mX;
            const int64_t column = static_cast<int64_t>(o) - areaX;
            const double f = o - static_cast<int64_t>(o);
            const uint32_t g = static_cast<uint32_t>((1 - f) * 257);
            // A column outside the area leaves its cell 0.
            if (column < 0 || column >= columns)
                continue;
            const size_t at = static_cast<size_t>(i - 1);
            mColumnOf[at] = static_cast<int32_t>(column);
            mLeftWeight[at] = g;
            // A right neighbour outside the area has weight 0 and is not read.
            mRightWeight[at] = column + 1 < columns ? 257 - g : 0;
        }
    }

    // Vertical pass: growing rows mix two horizontal rows as they are put
    // out; shrinking rows are summed as the stretch begins.
    const size_t rowSize = static_cast<size_t>(mCells) * kChannels;
    mGrowingDown = height > window.mHeight;
    if (mGrowingDown)
    {
        mFirstRow.assign(static_cast<size_t>(height), 0);
        mFirstWeight.assign(static_cast<size_t>(height), 0);
        const double step = height > 1 ? (window.mHeight - 1) / (height - 1) : 0.0;
        for (int32_t i = 1; i <= height; ++i)
        {
            const double q = (window.mY - static_cast<int64_t>(window.mY)) + step * (i - 1);
            const int64_t l = static_cast<int64_t>(q);
            mFirstRow[static_cast<size_t>(i - 1)] =
                static_cast<int32_t>(std::clamp<int64_t>(l, -1, rows));
            // Past the last row of the area, the row itself.
            mFirstWeight[static_cast<size_t>(i - 1)] =
                l + 1 >= rows ? 256 : static_cast<uint32_t>((1 - (q - l)) * 256);
        }
    }
    // The guard cells stay 0: growing across, no row writes them.
    for (std::vector<uint32_t>& across : mAcross)
        across.assign(rowSize, 0);
    mTablesFor = geometry;
    mHasTables = true;
}

void SmoothStretchRows::MakeAcross(int32_t row, uint32_t* cells)
{
    const int64_t base = (mAreaY + row) * mStride + mAreaX;
    // The texels of the area's row, through the palette when there is one.
    const uint32_t* texels = mBits ? mBits + base : nullptr;
    if (!texels)
    {
        mRowTexels.resize(static_cast<size_t>(mColumns));
        for (int32_t i = 0; i < mColumns; ++i)
            mRowTexels[static_cast<size_t>(i)] = mTable[mIndices[base + i]];
        texels = mRowTexels.data();
    }
    if (mGrowingAcross)
    {
        // Cell 0 and the guards after the last cell stay 0.
        mKernels->mSmoothColumns(cells + kChannels, texels, mColumns, mColumnOf.data(),
                                 mLeftWeight.data(), mRightWeight.data(), mWidth);
        return;
    }
    std::fill(cells, cells + static_cast<size_t>(mCells) * kChannels, 0u);
    for (const Share& s : mShares)
    {
        const uint32_t t = texels[s.mColumn];
        uint32_t* cell = cells + static_cast<size_t>(s.mCell) * kChannels;
        cell[0] += s.mWeight * (t & 0xff);
        cell[1] += s.mWeight * ((t >> 8) & 0xff);
        cell[2] += s.mWeight * ((t >> 16) & 0xff);
        cell[3] += s.mWeight * (t >> 24);
    }
}

const uint32_t* SmoothStretchRows::Across(int32_t row)
{
    for (int k = 0; k < 2; ++k)
    {
        if (mAcrossRow[k] == row)
            return mAcross[k].data();
    }
    // Rows are asked for in rising order: the older one makes room.
    const int k = mAcrossRow[0] < mAcrossRow[1] ? 0 : 1;
    MakeAcross(row, mAcross[k].data());
    mAcrossRow[k] = row;
    return mAcross[k].data();
}

void SmoothStretchRows::OutputRow(SmoothMixFn mix, int32_t row, int32_t first, int32_t count)
{
    // The destination's cells start after the guard cell.
    const size_t offset = (static_cast<size_t>(first) + 1) * kChannels;
    const uint32_t* a = nullptr;
    const uint32_t* b = nullptr;
    uint32_t weightA = 0;
    uint32_t weightB = 0;
    if (!mGrowingDown)
    {
        // Destination row i is row i + 1 of the vertical pass.
        a = mDown.data() + (static_cast<size_t>(row) + 1) * mCells * kChannels + offset;
        weightA = 1;
    }
    else
    {
        const int32_t firstRow = mFirstRow[static_cast<size_t>(row)];
        const uint32_t k = mFirstWeight[static_cast<size_t>(row)];
        // Rows outside the area add nothing.
        if (firstRow >= 0 && firstRow < mSourceRows)
        {
            a = Across(firstRow) + offset;
            weightA = k;
        }
        if (k < 256 && firstRow + 1 >= 0 && firstRow + 1 < mSourceRows)
        {
            b = Across(firstRow + 1) + offset;
            weightB = 256 - k;
        }
        if (!a)
        {
            std::swap(a, b);
            std::swap(weightA, weightB);
        }
    }
    if (!a)
    {
        // Nothing comes out as 0, as a value and as a display word.
        std::fill(mValues.begin(), mValues.begin() + count, 0u);
        return;
    }
    // A single row is mixed with itself at weight 0.
    mix(mValues.data(), a, weightA, b ? b : a, b ? weightB : 0, count);
}

void SmoothStretchRows::LetGoOfLargeBuffers()
{
    if (mDown.capacity() * sizeof(uint32_t) > kKeptBufferBytes)
        std::vector<uint32_t>().swap(mDown);
}

} // namespace Vela
