#pragma once

#include "framework/app/IntRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vela
{

// Font sizes, offsets and factors come from descriptor files, so their
// products are held at the int range instead of overflowing.

// No glyph advances further than this; a larger width in a file is refused.
constexpr int32_t kMaxCharWidth = 65536;

// Pens and glyph places are held this close to 0, so that a glyph's
// rectangle, translated by the drawing context, stays inside the int range.
constexpr int64_t kMaxPenPosition = int64_t{1} << 30;

// A scaled layer image holds at most this many pixels: a strip of the widest
// image with glyphs 1024 high.
constexpr int64_t kMaxScaledLayerPixels = int64_t{16384} * 1024;

inline int64_t ClampPen(int64_t position)
{
    return std::clamp(position, -kMaxPenPosition, kMaxPenPosition);
}

inline int32_t TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= INT32_MIN)
        return INT32_MIN;
    if (value >= INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace Vela
