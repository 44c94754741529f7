/*
 * Keeps a record of the written parts of an image as one 64-bit mask of column blocks per row.
 * Clear sets the size, and until then every rectangle is dropped as lying outside; Add sets bits,
 * Remove clears them, and Rectangles turns the masks back into pixel areas. The record may hold
 * too much but not too little: adding rounds outward to whole blocks, removing rounds inward. mTop
 * and mBottom bound the rows that may have bits set, which spares the other rows a visit.
 */
#include "framework/graphics/WrittenRows.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

void WrittenRows::Clear(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Only the rows written since the last clear hold blocks.
    if (mWhole || height != mHeight)
        mBlocks.assign(static_cast<size_t>(height), 0);
    else if (mTop < mBottom)
        std::fill(mBlocks.begin() + mTop, mBlocks.begin() + mBottom, 0);
    mWidth = width;
    mHeight = height;
    // A width of 800 gives blocks of (800 + 63) / 64 = 13 columns, the last one in use being cut
    // off at the width.
    mBlockWidth = BlockWidth(width);
    // An empty range, top below bottom, which the min and max in Add turn into the first rows
    // noted.
    mTop = height;
    mBottom = 0;
    mWhole = false;
}

Rect WrittenRows::Covering(double left, double top, double right, double bottom)
{
    // Within this limit the conversions to int32_t and the width and height of the result cannot
    // overflow.
    constexpr double kFar = 1 << 29;
    const Rect everything(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
    // Written so that a NaN fails it.
    if (!(left <= right && top <= bottom && left > -kFar && right < kFar && top > -kFar &&
          bottom < kFar))
        return everything;
    // From 10.4 to 20.2 this gives x = 8 and a right edge of 23, so a width of 15.
    const auto x = static_cast<int32_t>(std::floor(left)) - 2;
    const auto y = static_cast<int32_t>(std::floor(top)) - 2;
    return Rect(x, y, static_cast<int32_t>(std::ceil(right)) + 2 - x,
                static_cast<int32_t>(std::ceil(bottom)) + 2 - y);
}

void WrittenRows::Rectangles(std::vector<Rect>& out) const
{
    out.clear();
    // The rectangles that reached the row before and this row, left to right: a run that
    // matches one of the row before lengthens it.
    std::vector<size_t> above;
    std::vector<size_t> here;
    size_t next = 0;
    int32_t row = -2;
    ForEachSpan(
        [&](int32_t y, int32_t left, int32_t right)
        {
            if (y != row)
            {
                above.swap(here);
                here.clear();
                // A row without writes lies between, so no earlier rectangle may grow across it.
                if (y != row + 1)
                    above.clear();
                next = 0;
                row = y;
            }
            // Both rows run left to right, so next only moves forward and a row is matched in one
            // pass.
            while (next < above.size() && out[above[next]].mX < left)
                ++next;
            // Both edges must agree: a run [0, 26) above [0, 39) stays a rectangle of its own.
            if (next < above.size() && out[above[next]].mX == left &&
                out[above[next]].mX + out[above[next]].mWidth == right)
            {
                ++out[above[next]].mHeight;
                here.push_back(above[next]);
                ++next;
                return;
            }
            here.push_back(out.size());
            out.emplace_back(left, y, right - left, 1);
        });
}

void WrittenRows::Add(const WrittenRows& other)
{
    if (mWhole)
        return;
    if (other.mWhole || other.mWidth != mWidth || other.mHeight != mHeight)
    {
        mWhole = true;
        return;
    }
    // Equal widths mean equal block widths, so a bit stands for the same columns in both records.
    for (int32_t y = other.mTop; y < other.mBottom; ++y)
        mBlocks[static_cast<size_t>(y)] |= other.mBlocks[static_cast<size_t>(y)];
    if (other.mTop < other.mBottom)
    {
        mTop = std::min(mTop, other.mTop);
        mBottom = std::max(mBottom, other.mBottom);
    }
}

bool WrittenRows::Inside(const Rect& rect, int64_t& left, int64_t& right, int64_t& top,
                         int64_t& bottom) const
{
    // In 64 bits: a rectangle may reach past the 32-bit range.
    left = std::max<int64_t>(rect.mX, 0);
    right = std::min<int64_t>(int64_t{rect.mX} + rect.mWidth, mWidth);
    top = std::max<int64_t>(rect.mY, 0);
    bottom = std::min<int64_t>(int64_t{rect.mY} + rect.mHeight, mHeight);
    return !mWhole && left < right && top < bottom;
}

uint64_t WrittenRows::Blocks(int64_t first, int64_t end)
{
    // Shifting a 64-bit value by 64 is undefined, so an end of 64 is handled apart. Blocks 1 to 3,
    // end excluded, give binary 110.
    return (~uint64_t{0} << first) & (end >= 64 ? ~uint64_t{0} : ~(~uint64_t{0} << end));
}

void WrittenRows::Add(const Rect& rect)
{
    int64_t left, right, top, bottom;
    if (!Inside(rect, left, right, top, bottom))
        return;
    // With blocks of 13 columns, [10, 30) touches blocks 0, 1 and 2, which stand for columns 0 to
    // 38.
    const uint64_t blocks = ColumnBlocks(left, right, mBlockWidth);
    for (auto y = static_cast<int32_t>(top); y < bottom; ++y)
        mBlocks[static_cast<size_t>(y)] |= blocks;
    mTop = std::min(mTop, static_cast<int32_t>(top));
    mBottom = std::max(mBottom, static_cast<int32_t>(bottom));
}

void WrittenRows::Remove(const Rect& rect)
{
    int64_t left, right, top, bottom;
    if (!Inside(rect, left, right, top, bottom))
        return;
    // Only the blocks wholly inside: the others may hold writes outside it. The last block
    // ends at the width.
    const int64_t first = (left + mBlockWidth - 1) / mBlockWidth;
    // With blocks of 13 columns, [10, 30) gives first = 1 and end = 2, so only columns 13 to 25
    // are cleared. At a width of 800 the last block, 61, starts at 793 and counts as covered when
    // right is 800.
    const int64_t end = right == mWidth ? (right + mBlockWidth - 1) / mBlockWidth
                                        : right / mBlockWidth;
    // Nothing is covered whole. This also keeps first below 64, as the shift in Blocks needs.
    if (first >= end)
        return;
    const uint64_t blocks = Blocks(first, end);
    // mTop and mBottom stay as they are: they may enclose rows that are empty by now.
    for (auto y = static_cast<int32_t>(top); y < bottom; ++y)
        mBlocks[static_cast<size_t>(y)] &= ~blocks;
}

} // namespace Vela
