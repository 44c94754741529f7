#pragma once

#include "framework/display/FixedPixelFormat.h"
#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/display/VariablePixelFormat.h"

#include <cstdint>

namespace Vela
{

// Runs draw(format) with the pixel layout of a locked surface: compiled for
// 565, 555 and 8-8-8, read per call for other 16- and 32-bit layouts whose
// masks match the display's. False, with nothing run, for any other surface
// or one whose rows do not hold whole pixels.
template <class Draw>
bool WithSurfaceFormat(const SurfaceTarget& target, const SurfaceChannels& channels, Draw draw)
{
    using Rgb565 = FixedPixelFormat<uint16_t, 0xF800, 0x7E0, 0x1F>;
    using Rgb555 = FixedPixelFormat<uint16_t, 0x7C00, 0x3E0, 0x1F>;
    using Rgb888 = FixedPixelFormat<uint32_t, 0xFF0000, 0xFF00, 0xFF>;
    if (target.mBitCount != 16 && target.mBitCount != 32)
        return false;
    const int32_t bytes = target.mBitCount / 8;
    if (!target.mBits || target.mWidth < 0 || target.mHeight < 0 || target.mPitch % bytes != 0 ||
        int64_t{target.mPitch} < int64_t{target.mWidth} * bytes ||
        reinterpret_cast<uintptr_t>(target.mBits) % bytes != 0)
        return false;
    if (Rgb565::Matches(target, channels))
        draw(Rgb565(target, channels));
    else if (Rgb555::Matches(target, channels))
        draw(Rgb555(target, channels));
    else if (Rgb888::Matches(target, channels))
        draw(Rgb888(target, channels));
    else if (VariablePixelFormat<uint16_t>::Matches(target, channels))
        draw(VariablePixelFormat<uint16_t>(target, channels));
    else if (VariablePixelFormat<uint32_t>::Matches(target, channels))
        draw(VariablePixelFormat<uint32_t>(target, channels));
    else
        return false;
    return true;
}

} // namespace Vela
