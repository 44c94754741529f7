#pragma once

#include "framework/graphics/FRect.h"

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
    // Reads the source; false when its window holds no texel.
    bool Begin(MemoryImage& source, const FRect& window, int32_t width, int32_t height);

    // emit(row, values) for every destination row in order; the values of
    // one row are valid during that call.
    template <class Emit> void Rows(Emit emit)
    {
        mValues.resize(static_cast<size_t>(mWidth));
        for (int32_t row = 0; row < mHeight; ++row)
        {
            OutputRow(row);
            emit(row, mValues.data());
        }
    }

private:
    // Four accumulators a cell, in the order blue, green, red, alpha.
    static constexpr int32_t kChannels = 4;

    // What one source column adds to one cell of a horizontal row.
    struct Share
    {
        int32_t mColumn;
        int32_t mCell;
        uint32_t mWeight;
    };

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

    // The horizontal pass of one source row of the area.
    void MakeAcross(int32_t row, uint32_t* cells);
    // The horizontal row of a source row, made when not at hand.
    const uint32_t* Across(int32_t row);
    void OutputRow(int32_t row);
};

} // namespace Vela
