/*
 * Intersects rectangles by taking the larger near edges and the smaller far edges; two that merely
 * touch keep their place with a zero extent.
 */
#include "framework/graphics/FRect.h"

#include <algorithm>

namespace Vela
{

FRect FRect::Intersection(const FRect& other) const
{
    double x = std::max(mX, other.mX);
    double right = std::min(mX + mWidth, other.mX + other.mWidth);
    double y = std::max(mY, other.mY);
    double bottom = std::min(mY + mHeight, other.mY + other.mHeight);
    if (right - x < 0 || bottom - y < 0)
        return FRect(0, 0, 0, 0);
    return FRect(x, y, right - x, bottom - y);
}

} // namespace Vela
