/*
 * Collects changed screen areas as one column span and one 64-bit block mask per row, with a
 * rectangle around them all. Each Add widens the spans, sets mask bits and grows the bounds; Clear
 * and Span rely on those bounds to know which rows may hold anything. Once everything is marked,
 * further additions are ignored until Clear. There is no lock here, so sharing between threads is
 * up to the owner.
 */
#include "platform/desktop/ChangedRows.h"

#include <algorithm>
#include <climits>

namespace Platform
{

namespace
{

// No screen is taller; a rectangle reaching further (a mark of everything) stops here.
constexpr int32_t kRowLimit = 1 << 14;
// Stands for everything, yet leaves room to subtract or shift its edges without overflowing 32
// bits.
constexpr RECT kHuge = {-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};

} // namespace

// Keeps the vectors' memory and resets rows to inverted spans, so that the next min and max take
// the first added edges as they are.
void ChangedRows::Clear()
{
    // Only rows inside the bounds hold spans.
    for (int32_t y = std::max<int32_t>(mBounds.top, 0); y < mBounds.bottom; ++y)
    {
        mLeft[static_cast<size_t>(y)] = INT32_MAX;
        mRight[static_cast<size_t>(y)] = INT32_MIN;
        mBlocks[static_cast<size_t>(y)] = 0;
    }
    mBounds = {0, 0, 0, 0};
    mAll = false;
}

void ChangedRows::MarkAll()
{
    // Earlier spans and bounds stay in place, so Clear can still find and reset them.
    mAll = true;
}

void ChangedRows::GrowBounds(const RECT& added)
{
    // Empty bounds are replaced, not joined: joining with {0, 0, 0, 0} would stretch every later
    // rectangle to the top left corner.
    if (mBounds.right <= mBounds.left)
    {
        mBounds = added;
        return;
    }
    mBounds.left = std::min(mBounds.left, added.left);
    mBounds.right = std::max(mBounds.right, added.right);
    mBounds.top = std::min(mBounds.top, added.top);
    mBounds.bottom = std::max(mBounds.bottom, added.bottom);
}

void ChangedRows::Reach(size_t rows)
{
    if (mLeft.size() >= rows)
        return;
    mLeft.resize(rows, INT32_MAX);
    mRight.resize(rows, INT32_MIN);
    mBlocks.resize(rows, 0);
}

// Needs 0 <= left < right. Columns 40 to 99 (right = 100) give first = 1 and last = 3; upToLast is
// 15, and clearing the bits below first leaves 14, which is blocks 1, 2 and 3. Columns from 2016
// on all fall into block 63.
uint64_t ChangedRows::BlocksOf(int32_t left, int32_t right)
{
    const int32_t first = std::min(left / kBlockWidth, kBlocks - 1);
    const int32_t last = std::min((right - 1) / kBlockWidth, kBlocks - 1);
    const uint64_t upToLast = last == kBlocks - 1 ? ~uint64_t{0} : (uint64_t{2} << last) - 1;
    return upToLast & (~uint64_t{0} << first);
}

void ChangedRows::Add(int32_t y, int32_t left, int32_t right)
{
    left = std::max(left, 0);
    if (mAll || y < 0 || y >= kRowLimit || right <= left)
        return;
    const size_t row = static_cast<size_t>(y);
    Reach(row + 1);
    mLeft[row] = std::min(mLeft[row], left);
    mRight[row] = std::max(mRight[row], right);
    mBlocks[row] |= BlocksOf(left, right);
    GrowBounds({left, y, right, y + 1});
}

void ChangedRows::Add(const RECT& area)
{
    const int32_t top = std::max<int32_t>(area.top, 0);
    const int32_t bottom = std::min<int32_t>(area.bottom, kRowLimit);
    const int32_t left = std::max<int32_t>(area.left, 0);
    const int32_t right = area.right;
    if (mAll || bottom <= top || right <= left)
        return;
    // Every row alike, in one pass: rectangles come a few hundred rows at a time.
    Reach(static_cast<size_t>(bottom));
    const uint64_t blocks = BlocksOf(left, right);
    for (size_t row = static_cast<size_t>(top); row < static_cast<size_t>(bottom); ++row)
    {
        mLeft[row] = std::min(mLeft[row], left);
        mRight[row] = std::max(mRight[row], right);
        mBlocks[row] |= blocks;
    }
    GrowBounds({left, top, right, bottom});
}

// Joins another set of changes into this one; a mark of everything carries over.
void ChangedRows::Add(const ChangedRows& other)
{
    if (other.mAll)
    {
        MarkAll();
        return;
    }
    if (mAll || other.Empty())
        return;
    // Row by row in one pass, as Add of each span would, without its checks: the other's spans
    // already lie inside the screen's rows and right of its left edge.
    const int32_t top = other.mBounds.top;
    const int32_t bottom = other.mBounds.bottom;
    Reach(static_cast<size_t>(bottom));
    // Starts inside out, so the first span found sets all the edges.
    RECT added = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = top; y < bottom; ++y)
    {
        const size_t row = static_cast<size_t>(y);
        const int32_t left = other.mLeft[row];
        const int32_t right = other.mRight[row];
        // Rows within the other's bounds may hold no span, as between two separate rectangles.
        if (right <= left)
            continue;
        mLeft[row] = std::min(mLeft[row], left);
        mRight[row] = std::max(mRight[row], right);
        mBlocks[row] |= other.mBlocks[row];
        added.left = std::min<LONG>(added.left, left);
        added.right = std::max<LONG>(added.right, right);
        added.top = std::min<LONG>(added.top, y);
        added.bottom = y + 1;
    }
    if (added.right > added.left)
        GrowBounds(added);
}

void ChangedRows::Span(int32_t y, int32_t* left, int32_t* right) const
{
    if (mAll)
    {
        *left = 0;
        *right = INT32_MAX;
        return;
    }
    // Rows outside the bounds may lie beyond the vectors' ends, so they are answered without an
    // index.
    if (y < mBounds.top || y >= mBounds.bottom)
    {
        *left = 0;
        *right = 0;
        return;
    }
    *left = mLeft[static_cast<size_t>(y)];
    *right = mRight[static_cast<size_t>(y)];
}

RECT ChangedRows::Bounds() const
{
    return mAll ? kHuge : mBounds;
}

} // namespace Platform
