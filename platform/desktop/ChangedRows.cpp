#include "platform/desktop/ChangedRows.h"

#include <algorithm>
#include <climits>

namespace Platform
{

namespace
{

// No screen is taller; a rectangle reaching further (a mark of everything) stops here.
constexpr int32_t kRowLimit = 1 << 14;
constexpr RECT kHuge = {-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};

} // namespace

void ChangedRows::Clear()
{
    // Only rows inside the bounds hold spans.
    for (int32_t y = std::max<int32_t>(mBounds.top, 0); y < mBounds.bottom; ++y)
    {
        mLeft[static_cast<size_t>(y)] = INT32_MAX;
        mRight[static_cast<size_t>(y)] = INT32_MIN;
    }
    mBounds = {0, 0, 0, 0};
    mAll = false;
}

void ChangedRows::MarkAll()
{
    mAll = true;
}

void ChangedRows::Add(int32_t y, int32_t left, int32_t right)
{
    left = std::max(left, 0);
    if (mAll || y < 0 || y >= kRowLimit || right <= left)
        return;
    const size_t row = static_cast<size_t>(y);
    if (row >= mLeft.size())
    {
        mLeft.resize(row + 1, INT32_MAX);
        mRight.resize(row + 1, INT32_MIN);
    }
    mLeft[row] = std::min(mLeft[row], left);
    mRight[row] = std::max(mRight[row], right);
    if (mBounds.right <= mBounds.left)
    {
        mBounds = {left, y, right, y + 1};
        return;
    }
    mBounds.left = std::min<LONG>(mBounds.left, left);
    mBounds.right = std::max<LONG>(mBounds.right, right);
    mBounds.top = std::min<LONG>(mBounds.top, y);
    mBounds.bottom = std::max<LONG>(mBounds.bottom, y + 1);
}

void ChangedRows::Add(const RECT& area)
{
    const int32_t top = std::max<int32_t>(area.top, 0);
    const int32_t bottom = std::min<int32_t>(area.bottom, kRowLimit);
    for (int32_t y = top; y < bottom; ++y)
        Add(y, area.left, area.right);
}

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
    if (mLeft.size() < static_cast<size_t>(bottom))
    {
        mLeft.resize(static_cast<size_t>(bottom), INT32_MAX);
        mRight.resize(static_cast<size_t>(bottom), INT32_MIN);
    }
    RECT added = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = top; y < bottom; ++y)
    {
        const size_t row = static_cast<size_t>(y);
        const int32_t left = other.mLeft[row];
        const int32_t right = other.mRight[row];
        if (right <= left)
            continue;
        mLeft[row] = std::min(mLeft[row], left);
        mRight[row] = std::max(mRight[row], right);
        added.left = std::min<LONG>(added.left, left);
        added.right = std::max<LONG>(added.right, right);
        added.top = std::min<LONG>(added.top, y);
        added.bottom = y + 1;
    }
    if (added.right <= added.left)
        return;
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

void ChangedRows::Renew(int32_t y, int32_t coveredLeft, int32_t coveredRight, int32_t left,
                        int32_t right)
{
    if (mAll || y < 0 || y >= kRowLimit)
        return;
    int32_t oldLeft = 0;
    int32_t oldRight = 0;
    Span(y, &oldLeft, &oldRight);
    if (oldRight > oldLeft && (oldLeft < coveredLeft || oldRight > coveredRight))
    {
        Add(y, left, right);
        return;
    }
    if (oldRight > oldLeft)
    {
        // Bounds stay as they are: they need only hold every span.
        mLeft[static_cast<size_t>(y)] = INT32_MAX;
        mRight[static_cast<size_t>(y)] = INT32_MIN;
    }
    Add(y, left, right);
}

void ChangedRows::Span(int32_t y, int32_t* left, int32_t* right) const
{
    if (mAll)
    {
        *left = 0;
        *right = INT32_MAX;
        return;
    }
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
