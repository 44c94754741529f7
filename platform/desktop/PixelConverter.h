#pragma once

#include "platform/desktop/PixelWidening.h"

#include <cstdint>

namespace Platform
{

// Turns pixels of a masked RGB layout into 0x00RRGGBB, widening short channels by repeating
// their top bits, so that full intensity stays full.
class PixelConverter
{
public:
    PixelConverter(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    uint32_t ToRgb(uint32_t pixel) const
    {
        return Channel(pixel, mRed) << 16 | Channel(pixel, mGreen) << 8 | Channel(pixel, mBlue);
    }

    // Where a channel lies in the pixel: its lowest bit and how many bits it has.
    struct Layout
    {
        uint32_t mask = 0;
        int32_t shift = 0;
        int32_t bits = 0;
    };

    static Layout Describe(uint32_t mask);

private:
    static uint32_t Channel(uint32_t pixel, const Layout& layout)
    {
        if (layout.bits == 0)
            return 0;
        const uint32_t value = (pixel & layout.mask) >> layout.shift;
        if (layout.bits >= 8)
            return value >> (layout.bits - 8);
        return PixelWidening::Channel(value, layout.bits);
    }

    Layout mRed;
    Layout mGreen;
    Layout mBlue;
};

} // namespace Platform
