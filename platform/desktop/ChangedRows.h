#pragma once

#include "platform/Types.h"
#include "platform/desktop/BlockRuns.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Platform
{

// What changed on the screen, row by row: one span of columns a row, [left, right), which
// holds every changed pixel of the row, and inside it the blocks of kBlockWidth columns that
// hold them, so that changes far apart in a row leave the columns between alone. Rows above
// the top of the screen and columns left of it never change. Finer than one rectangle: a frame
// whose top and bottom changed leaves the rows between alone.
class ChangedRows
{
public:
    void Clear();
    // Every pixel of every row, whatever the screen's size.
    void MarkAll();
    bool All() const { return mAll; }
    bool Empty() const { return !mAll && mBounds.right <= mBounds.left; }

    void Add(int32_t y, int32_t left, int32_t right);
    void Add(const RECT& area);
    void Add(const ChangedRows& other);

    // The span of row y; left >= right where nothing changed.
    void Span(int32_t y, int32_t* left, int32_t* right) const;
    // Calls visit(left, right) for each run of changed blocks of row y, left to right, cut to
    // the row's span: together they hold every changed pixel of the row.
    template <class Visit> void ForEachRun(int32_t y, Visit visit) const
    {
        int32_t left = 0;
        int32_t right = 0;
        Span(y, &left, &right);
        if (right <= left)
            return;
        if (mAll)
        {
            visit(left, right);
            return;
        }
        ForEachBlockRun(mBlocks[static_cast<size_t>(y)],
                        [&](int32_t first, int32_t end)
                        {
                            visit(std::max(left, first * kBlockWidth),
                                  end >= kBlocks ? right : std::min(right, end * kBlockWidth));
                        });
    }
    // The rectangle that holds every span; huge for All.
    RECT Bounds() const;

    // Columns of a block; the last block holds every column from its start on.
    static constexpr int32_t kBlockWidth = 32;
    static constexpr int32_t kBlocks = 64;

private:
    static uint64_t BlocksOf(int32_t left, int32_t right);
    void GrowBounds(const RECT& added);
    // Room for rows [0, rows).
    void Reach(size_t rows);

    std::vector<int32_t> mLeft;
    std::vector<int32_t> mRight;
    std::vector<uint64_t> mBlocks;
    RECT mBounds = {0, 0, 0, 0};
    bool mAll = false;
};

} // namespace Platform
