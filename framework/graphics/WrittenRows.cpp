#include "framework/graphics/WrittenRows.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

void WrittenRows::Clear(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Only the rows written since the last clear hold spans.
    if (mWhole || height != mHeight)
        mSpans.assign(static_cast<size_t>(height), Span{0, 0});
    else if (mTop < mBottom)
        std::fill(mSpans.begin() + mTop, mSpans.begin() + mBottom, Span{0, 0});
    mWidth = width;
    mHeight = height;
    mTop = height;
    mBottom = 0;
    mWhole = false;
}

Rect WrittenRows::Covering(double left, double top, double right, double bottom)
{
    constexpr double kFar = 1 << 29;
    const Rect everything(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
    // Written so that a NaN fails it.
    if (!(left <= right && top <= bottom && left > -kFar && right < kFar && top > -kFar &&
          bottom < kFar))
        return everything;
    const auto x = static_cast<int32_t>(std::floor(left)) - 2;
    const auto y = static_cast<int32_t>(std::floor(top)) - 2;
    return Rect(x, y, static_cast<int32_t>(std::ceil(right)) + 2 - x,
                static_cast<int32_t>(std::ceil(bottom)) + 2 - y);
}

void WrittenRows::Add(const Rect& rect)
{
    if (mWhole)
        return;
    // In 64 bits: a rectangle may reach past the 32-bit range.
    const int64_t left = std::max<int64_t>(rect.mX, 0);
    const int64_t right = std::min<int64_t>(int64_t{rect.mX} + rect.mWidth, mWidth);
    const int64_t top = std::max<int64_t>(rect.mY, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{rect.mY} + rect.mHeight, mHeight);
    if (left >= right || top >= bottom)
        return;
    const auto l = static_cast<int32_t>(left);
    const auto r = static_cast<int32_t>(right);
    for (auto y = static_cast<int32_t>(top); y < bottom; ++y)
    {
        Span& span = mSpans[static_cast<size_t>(y)];
        if (span.mLeft >= span.mRight)
            span = Span{l, r};
        else
            span = Span{std::min(span.mLeft, l), std::max(span.mRight, r)};
    }
    mTop = std::min(mTop, static_cast<int32_t>(top));
    mBottom = std::max(mBottom, static_cast<int32_t>(bottom));
}

} // namespace Vela
