#pragma once

#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceTarget.h"

#include <cstdint>

namespace Vela
{

// A pixel layout known when the kernels are compiled: masks, shifts and bit
// counts are constants, so the per-channel arithmetic folds away. Only the
// saturation tables come from the display.
template <typename PixelType, uint32_t RedMask, uint32_t GreenMask, uint32_t BlueMask>
class FixedPixelFormat
{
public:
    using Pixel = PixelType;

    FixedPixelFormat(const SurfaceTarget&, const SurfaceChannels& channels)
        : mTable{channels.mTable[0], channels.mTable[1], channels.mTable[2]}
    {
    }

    static constexpr uint32_t Mask(int c)
    {
        return c == 0 ? RedMask : c == 1 ? GreenMask : BlueMask;
    }
    static constexpr int32_t Shift(int c) { return LowBit(Mask(c)); }
    static constexpr int32_t Bits(int c) { return HighBit(Mask(c)) - LowBit(Mask(c)) + 1; }
    const int32_t* Table(int c) const { return mTable[c]; }

    // Whether a surface and a display description are exactly this layout.
    static bool Matches(const SurfaceTarget& target, const SurfaceChannels& channels)
    {
        if (target.mBitCount != static_cast<int32_t>(sizeof(Pixel) * 8) ||
            target.mRedMask != RedMask || target.mGreenMask != GreenMask ||
            target.mBlueMask != BlueMask)
            return false;
        for (int c = 0; c < 3; ++c)
        {
            if (channels.mShift[c] != Shift(c) || channels.mBits[c] != Bits(c) ||
                !channels.mTable[c])
                return false;
        }
        return true;
    }

private:
    const int32_t* mTable[3];

    static constexpr int32_t LowBit(uint32_t mask)
    {
        int32_t bit = 0;
        while (!(mask & (1u << bit)))
            ++bit;
        return bit;
    }
    static constexpr int32_t HighBit(uint32_t mask)
    {
        int32_t bit = 31;
        while (!(mask & (1u << bit)))
            --bit;
        return bit;
    }
};

} // namespace Vela
