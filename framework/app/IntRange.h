#pragma once

#include <algorithm>
#include <cstdint>

namespace Vela
{

// Sums and products of numbers from files and the command line are worked
// in 64 bits, then held at the int range instead of overflowing.
inline int32_t ClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace Vela
