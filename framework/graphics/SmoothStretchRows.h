#pragma once

#include "framework/graphics/FRect.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

class MemoryImage;

// The area-weighted, two-pass stretch of a source window to width x height
// pixels, handed out row by row as 0xAARRGGBB values (each channel its
// accumulator >> 16). Shrinking passes spread every source texel over the
// one or two cells it covers; growing passes mix two neighbours. The weights
// of a fully covered pixel (257 across, 256 down) bring 255 out as 255.
class SmoothStretchRows
{
public:
    // One engine a thread, kept between stretches: a picture stretched again
    // to the same size reuses its tables and buffers. A stretch's rows are
    // handed out before the engine begins another.
    static SmoothStretchRows& ForThisThread();

    // Reads the source; false when its window holds no texel.
    bool Begin(MemoryImage& source, const FRect& window, int32_t width, int32_t height);

    // emit(row, values) for every destination row in order; the values of
    // one row are valid during that call.
    template <class Emit> void Rows(Emit emit)
    {
        RowsThrough(mKernels->mSmoothMix, Rect(0, 0, mWidth, mHeight), emit);
    }

    // emit(row, words) for the rows of area, a rectangle inside the
    // destination, in order: words[j] is the display word of the value of
    // column area.mX + j, as the picture drawn over a transparent one gives it.
    template <class Emit> void Words(const Rect& area, Emit emit)
    {
        RowsThrough(mKernels->mSmoothMixWords, area, emit);
    }

private:
    // Four accumulators a cell, in the order blue, green, red, alpha.
    static constexpr int32_t kChannels = 4;
    // Larger buffers are let go once their rows are out.
    static constexpr size_t kKeptBufferBytes = size_t{1} << 20;

    // What one source column adds to one cell of a horizontal row.
    struct Share
    {
        int32_t mColumn;
        int32_t mCell;
        uint32_t mWeight;
    };

    // What the tables depend on: the window, the destination's size and the
    // source area it covers.
    struct Geometry
    {
        FRect mWindow;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        int64_t mAreaX = 0;
        int64_t mAreaY = 0;
        int64_t mColumns = 0;
        int64_t mRows = 0;

        bool operator==(const Geometry& other) const
        {
            return mWindow == other.mWindow && mWidth == other.mWidth && mHeight == other.mHeight &&
                   mAreaX == other.mAreaX && mAreaY == other.mAreaY && mColumns == other.mColumns &&
                   mRows == other.mRows;
        }
    };

    const PixelKernelTable* mKernels = nullptr;
    const uint32_t* mBits = nullptr;
    const uint32_t* mTable = nullptr;
    const uint8_t* mIndices = nullptr;
    int64_t mStride = 0;
    int64_t mAreaX = 0;
    int64_t mAreaY = 0;
    int32_t mSourceRows = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Cells per buffer row: the destination's width and four guards; cell 0
    // is a guard and destination pixel j is cell j + 1.
    int32_t mCells = 0;
    int32_t mColumns = 0;
    // The geometry of the tables below, once they are made.
    bool mHasTables = false;
    Geometry mTablesFor;
    // Shrinking across: what each column adds where.
    std::vector<Share> mShares;
    // Growing across: each destination cell mixes a column and its right
    // neighbour, so the row is written, not summed.
    bool mGrowingAcross = false;
    std::vector<int32_t> mColumnOf;
    std::vector<uint32_t> mLeftWeight;
    std::vector<uint32_t> mRightWeight;
    // One row of a palettized source's texels.
    std::vector<uint32_t> mRowTexels;
    bool mGrowingDown = false;
    // Growing down: the first of the two rows mixed and its weight, per
    // destination row, and the last two horizontal rows made.
    std::vector<int32_t> mFirstRow;
    std::vector<uint32_t> mFirstWeight;
    std::vector<uint32_t> mAcross[2];
    int32_t mAcrossRow[2] = {-1, -1};
    // Shrinking down: the rows of the vertical pass, guard row 0 first.
    std::vector<uint32_t> mDown;
    std::vector<uint32_t> mValues;

    void MakeTables(const Geometry& geometry);
    // The horizontal pass of one source row of the area.
    void MakeAcross(int32_t row, uint32_t* cells);
    // The horizontal row of a source row, made when not at hand.
    const uint32_t* Across(int32_t row);
    // count values of a row from column first on, through mix, into mValues.
    void OutputRow(SmoothMixFn mix, int32_t row, int32_t first, int32_t count);
    void LetGoOfLargeBuffers();

    template <class Emit> void RowsThrough(SmoothMixFn mix, const Rect& area, Emit emit)
    {
        mValues.resize(static_cast<size_t>(mWidth));
        for (int32_t row = area.mY; row < area.mY + area.mHeight; ++row)
        {
            OutputRow(mix, row, area.mX, area.mWidth);
            emit(row, mValues.data());
        }
        LetGoOfLargeBuffers();
    }
};

} // namespace Vela
