#pragma once

#include "framework/graphics/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Vela
{

// Steps a line from floating-point end points along its major axis (y when
// the two deltas are equal), moving the minor coordinate by an error term
// that starts with the fraction of the start point. A minor step that leaves
// the bounding box of the end points ends the line. plot(x, y) gets every pixel.
template <class Plot> void WalkSurfaceLine(double x1, double y1, double x2, double y2, Plot plot)
{
    // Coordinates that cannot be converted to int draw nothing.
    if (!LineGeometry::UsableCoordinates(x1, y1, x2, y2))
        return;
    const double minX = std::min(x1, x2);
    const double maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxY = std::max(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    const bool xMajor = std::fabs(dx) > std::fabs(dy);
    double startMajor = xMajor ? x1 : y1;
    double startMinor = xMajor ? y1 : x1;
    double endMajor = xMajor ? x2 : y2;
    double majorDelta = xMajor ? dx : dy;
    double minorDelta = xMajor ? dy : dx;
    if (majorDelta < 0)
    {
        std::swap(startMajor, endMajor);
        startMinor = xMajor ? y2 : x2;
        majorDelta = -majorDelta;
        minorDelta = -minorDelta;
    }
    int32_t minorStep = 1;
    if (minorDelta < 0)
    {
        minorStep = -1;
        minorDelta = -minorDelta;
    }
    auto emit = [&](int32_t major, int32_t minor)
    {
        if (xMajor)
            plot(major, minor);
        else
            plot(minor, major);
    };
    int32_t i = static_cast<int32_t>(startMajor);
    int32_t j = static_cast<int32_t>(startMinor);
    emit(i, j);
    const int32_t stay = static_cast<int32_t>(2 * minorDelta);
    const int32_t move = static_cast<int32_t>(2 * (minorDelta - majorDelta));
    int32_t error = static_cast<int32_t>((startMinor - j) * stay +
                                         static_cast<int32_t>(2 * minorDelta - majorDelta));
    while (static_cast<double>(i) + 1 <= endMajor)
    {
        ++i;
        if (error > 0)
        {
            j += minorStep;
            error += move;
            const double x = xMajor ? i : j;
            const double y = xMajor ? j : i;
            if (x < minX || x > maxX || y < minY || y > maxY)
                return;
        }
        else
        {
            error += stay;
        }
        emit(i, j);
    }
}

} // namespace Vela
