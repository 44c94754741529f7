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
    for (int32_t y = other.mBounds.top; y < other.mBounds.bottom; ++y)
    {
        int32_t left = 0;
        int32_t right = 0;
        other.Span(y, &left, &right);
        Add(y, left, right);
    }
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
