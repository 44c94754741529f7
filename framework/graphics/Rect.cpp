/*
 * Intersects two rectangles by taking the larger start and the smaller exclusive end on each axis.
 */
#include "framework/graphics/Rect.h"

#include <algorithm>

namespace Vela
{

Rect Rect::Intersection(const Rect& other) const
{
    int32_t x = std::max(mX, other.mX);
    int32_t right = std::min(mX + mWidth, other.mX + other.mWidth);
    int32_t y = std::max(mY, other.mY);
    int32_t bottom = std::min(mY + mHeight, other.mY + other.mHeight);
    // Spans 0..4 and 4..8 give 4 - 4 = 0 and pass.
    if (right - x < 0 || bottom - y < 0)
        return Rect(0, 0, 0, 0);
    return Rect(x, y, right - x, bottom - y);
}

} // namespace Vela
