#pragma once

#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceTarget.h"

#include <cstdint>

namespace Vela
{

// Any other layout of a 16- or 32-bit pixel: the masks come from the surface,
// shifts, bit counts and tables from the display, read once per call.
template <typename PixelType> class VariablePixelFormat
{
public:
    using Pixel = PixelType;

    VariablePixelFormat(const SurfaceTarget& target, const SurfaceChannels& channels)
        : mMask{target.mRedMask, target.mGreenMask, target.mBlueMask}, mShift{channels.mShift[0],
                                                                              channels.mShift[1],
                                                                              channels.mShift[2]},
          mBits{channels.mBits[0], channels.mBits[1], channels.mBits[2]}, mTable{channels.mTable[0],
                                                                                 channels.mTable[1],
                                                                                 channels.mTable[2]}
    {
    }

    uint32_t Mask(int c) const { return mMask[c]; }
    int32_t Shift(int c) const { return mShift[c]; }
    int32_t Bits(int c) const { return mBits[c]; }
    const int32_t* Table(int c) const { return mTable[c]; }

    // The kernels index the saturation tables with channel sums, so each
    // surface mask must be exactly the display's channel (1 to 8 bits wide)
    // for those sums to stay inside the tables.
    static bool Matches(const SurfaceTarget& target, const SurfaceChannels& channels)
    {
        if (target.mBitCount != static_cast<int32_t>(sizeof(Pixel) * 8))
            return false;
        const uint32_t masks[3] = {target.mRedMask, target.mGreenMask, target.mBlueMask};
        for (int c = 0; c < 3; ++c)
        {
            const int32_t bits = channels.mBits[c];
            const int32_t shift = channels.mShift[c];
            if (bits < 1 || bits > 8 || shift < 0 || shift + bits > target.mBitCount)
                return false;
            if (masks[c] != ((1u << bits) - 1) << shift || !channels.mTable[c])
                return false;
        }
        return true;
    }

private:
    uint32_t mMask[3];
    int32_t mShift[3];
    int32_t mBits[3];
    const int32_t* mTable[3];
};

} // namespace Vela
