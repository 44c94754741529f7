#pragma once

#include "framework/display/SurfaceTarget.h"

#include <cstdint>

namespace Vela
{

// Pixel (x, y) of a locked surface: y rows of pitch bytes in, then x pixels.
template <typename Pixel>
inline Pixel* SurfacePixelAt(const SurfaceTarget& target, int32_t x, int32_t y)
{
    return reinterpret_cast<Pixel*>(target.mBits + static_cast<int64_t>(y) * target.mPitch) + x;
}

} // namespace Vela
