#pragma once

#include <cstdint>

namespace Vela
{

struct SurfaceKernelTable;

// A locked surface as the software kernels see it: where its pixels are, how
// rows are laid out and which bits hold each channel.
struct SurfaceTarget
{
    uint8_t* mBits = nullptr;
    // Bytes from one row to the next.
    int32_t mPitch = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mBitCount = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    // The kernels for this layout when the caller found them already (an
    // image finds them once per lock); null to have each draw look them up.
    const SurfaceKernelTable* mKernels = nullptr;
};

} // namespace Vela
