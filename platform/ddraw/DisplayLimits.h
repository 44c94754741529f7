#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace Platform
{

// The largest surface the display makes, the screen's included: each side, and its bytes.
constexpr DWORD kLargestSurfaceSide = 16384;
constexpr uint64_t kLargestSurfaceBytes = 512ull << 20;

} // namespace Platform
