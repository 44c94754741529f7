#pragma once

#include "framework/graphics/Rect.h"
#include "platform/desktop/BlockRuns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vela
{

// Which pixels of an image may have been written since a moment: per row the blocks of
// columns (a 64th of the width each, rounded up) that hold every write noted in that row, or
// the whole image when what was written is not known. Draws note their bounding rectangles,
// hundreds a frame: adding one touches only its rows. Blocks keep apart what is drawn far
// apart in a row, as the two sides of a track.
class WrittenRows
{
public:
    // Nothing written yet, on an image of this size.
    void Clear(int32_t width, int32_t height);
    // The pixels inside rect may have changed; what lies outside the image is dropped.
    void Add(const Rect& rect);
    // Everything other holds too; a record of another size makes this one whole.
    void Add(const WrittenRows& other);
    void MarkWhole() { mWhole = true; }
    // The pixels inside rect count as not written again, as far as whole blocks go; a whole
    // record stays whole.
    void Remove(const Rect& rect);
    // The pixels a drawing that reaches between these real coordinates may write, with two
    // to spare for filtering and rounding; every pixel when one is not a finite number.
    static Rect Covering(double left, double top, double right, double bottom);
    bool IsWhole() const { return mWhole; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    // Calls visit(y, left, right) for each run of written columns, row by row from the top and
    // left to right in a row; the whole image is every row from 0 to its width.
    template <class Visit> void ForEachSpan(Visit visit) const
    {
        if (mWhole)
        {
            for (int32_t y = 0; y < mHeight; ++y)
                visit(y, 0, mWidth);
            return;
        }
        for (int32_t y = mTop; y < mBottom; ++y)
        {
            Platform::ForEachBlockRun(mBlocks[static_cast<size_t>(y)],
                                      [&](int32_t first, int32_t end)
                                      {
                                          visit(y, first * mBlockWidth,
                                                std::min(mWidth, end * mBlockWidth));
                                      });
        }
    }

    // The written columns as rectangles, each run joined with the same run on the rows below.
    void Rectangles(std::vector<Rect>& out) const;

    // The width of the blocks of a row this wide: a 64th of it, rounded up.
    static int32_t BlockWidth(int32_t width) { return std::max(1, (width + 63) / 64); }
    // The blocks, blockWidth columns each, that hold columns [left, right) of such a row
    // (0 <= left < right, at most the row's width).
    static uint64_t ColumnBlocks(int64_t left, int64_t right, int32_t blockWidth)
    {
        return Blocks(left / blockWidth, (right - 1) / blockWidth + 1);
    }

private:
    // Cuts rect to the image; false when nothing of it is left, or the record is whole.
    bool Inside(const Rect& rect, int64_t& left, int64_t& right, int64_t& top,
                int64_t& bottom) const;
    // The bits of blocks [first, end).
    static uint64_t Blocks(int64_t first, int64_t end);

    std::vector<uint64_t> mBlocks;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBlockWidth = 1;
    // The rows that may hold written blocks.
    int32_t mTop = 0;
    int32_t mBottom = 0;
    bool mWhole = false;
};

} // namespace Vela
