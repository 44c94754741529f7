#pragma once

#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Vela
{

// Reads source rows as 32-bit pixels, through the palette when the source is
// palettized (expanded into a row buffer).
class SourceRows
{
public:
    explicit SourceRows(MemoryImage& source, int32_t rowLength) : mStride(source.mWidth)
    {
        if (source.IsPalettized())
        {
            mIndices = source.mColorIndices;
            mTable = source.mColorTable;
            mRow.resize(static_cast<size_t>(std::max(rowLength, 1)));
        }
        else
        {
            mBits = source.GetBits();
        }
    }

    bool IsValid() const { return mBits || mIndices; }
    // The source's own pixels, rows Stride() apart; null when palettized.
    const uint32_t* Direct() const { return mBits; }
    int32_t Stride() const { return mStride; }

    const uint32_t* Row(int32_t x, int32_t y, int32_t count)
    {
        const int64_t offset = static_cast<int64_t>(y) * mStride + x;
        if (mBits)
            return mBits + offset;
        for (int32_t i = 0; i < count; ++i)
            mRow[i] = mTable[mIndices[offset + i]];
        return mRow.data();
    }

private:
    int32_t mStride;
    const uint32_t* mBits = nullptr;
    const uint8_t* mIndices = nullptr;
    const uint32_t* mTable = nullptr;
    std::vector<uint32_t> mRow;
};

} // namespace Vela
