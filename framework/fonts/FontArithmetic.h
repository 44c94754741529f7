#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vela
{

// Font sizes, offsets and factors come from descriptor files, so their
// products are held at the int range instead of overflowing.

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

inline int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace Vela
