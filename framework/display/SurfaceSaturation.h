#pragma once

#include "framework/display/SurfaceColor.h"

#include <cstdint>

// Channel sums on one display pixel that saturate through the display's
// tables; Format is a FixedPixelFormat or a VariablePixelFormat.
namespace Vela::SurfaceSaturation
{

// Each channel's table entry at index(c, mask, shift), put back in its place.
template <class Format, class Index> inline uint32_t Channels(const Format& format, Index index)
{
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t m = format.Mask(c);
        const int32_t s = format.Shift(c);
        result |= static_cast<uint32_t>(format.Table(c)[index(c, m, s)]) << s;
    }
    return result;
}

// The weighted colour added to a pixel, as the additive fills and lines do.
template <class Format> class ConstantAdd
{
public:
    ConstantAdd(const Format& format, const SurfaceColor& color) : mFormat(format)
    {
        for (int c = 0; c < 3; ++c)
            mAdd[c] = color.mWeighted[c] >> (8 - format.Bits(c));
    }

    uint32_t operator()(uint32_t d) const
    {
        return Channels(mFormat,
                        [&](int c, uint32_t m, int32_t s) { return ((d & m) >> s) + mAdd[c]; });
    }

private:
    const Format& mFormat;
    uint32_t mAdd[3];
};

} // namespace Vela::SurfaceSaturation
