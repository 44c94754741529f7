#pragma once

#include <climits>
#include <cmath>

namespace Vela
{

// A double truncated toward zero to an int, as a cast does for values in range; values
// beyond the range give its ends and what is not a number gives 0, where a cast would be
// undefined.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace Vela
