#pragma once

#include <cstdint>

namespace Vela
{

// The display's description of its channels (0 red, 1 green, 2 blue): width
// and position of each, and its saturation table t[i] = min(i, 2^bits - 1)
// for i up to 2 x (2^bits - 1).
struct SurfaceChannels
{
    int32_t mBits[3] = {0, 0, 0};
    int32_t mShift[3] = {0, 0, 0};
    const int32_t* mTable[3] = {nullptr, nullptr, nullptr};
};

} // namespace Vela
