#pragma once

#include "framework/graphics/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The checks every line drawer makes before it walks a line.
namespace Vela::LineGeometry
{

// Coordinates beyond this are not converted to int (the conversion would overflow).
constexpr double kCoordinateLimit = 1 << 28;

// Whether all four coordinates are finite and small enough to convert to int.
inline bool UsableCoordinates(double x1, double y1, double x2, double y2)
{
    for (double value : {x1, y1, x2, y2})
    {
        if (!std::isfinite(value) || std::fabs(value) > kCoordinateLimit)
            return false;
    }
    return true;
}

// A horizontal or vertical line as the rectangle it covers, which is drawn as
// a fill; false for a slanted line.
inline bool StraightLineRect(double startX, double startY, double endX, double endY, Rect& rect)
{
    if (startY == endY)
    {
        const int32_t x = static_cast<int32_t>(std::min(startX, endX));
        rect = Rect(x, static_cast<int32_t>(startY),
                    static_cast<int32_t>(std::max(startX, endX)) - x + 1,
                    static_cast<int32_t>(endY - startY + 1));
        return true;
    }
    if (startX == endX)
    {
        const int32_t y = static_cast<int32_t>(std::min(startY, endY));
        rect = Rect(static_cast<int32_t>(startX), y, 1,
                    static_cast<int32_t>(std::max(startY, endY)) - y + 1);
        return true;
    }
    return false;
}

// The start of every line drawer: unusable coordinates draw nothing and a
// straight line goes to fill(rect); true when the line needs no walk.
template <class Fill>
inline bool DoneWithoutWalk(double startX, double startY, double endX, double endY, Fill fill)
{
    if (!UsableCoordinates(startX, startY, endX, endY))
        return true;
    Rect straight;
    if (!StraightLineRect(startX, startY, endX, endY, straight))
        return false;
    fill(straight);
    return true;
}

} // namespace Vela::LineGeometry
