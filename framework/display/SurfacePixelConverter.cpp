/*
 * Converts single pixels between 8-bit-per-channel words and the surface layout. Positions and
 * widths are copied from the display at construction, so a later change of display mode needs a
 * new converter.
 */
#include "framework/display/SurfacePixelConverter.h"

#include "framework/display/NativeDisplay.h"

namespace Vela
{

SurfacePixelConverter::SurfacePixelConverter(const NativeDisplay& display, uint32_t redMask,
                                             uint32_t greenMask, uint32_t blueMask)
    : mMask{redMask, greenMask, blueMask}, mShift{display.mRedShift, display.mGreenShift,
                                                  display.mBlueShift},
      mBits{display.mRedBits, display.mGreenBits, display.mBlueBits}
{
}

uint32_t SurfacePixelConverter::ToSurface(uint32_t pixel) const
{
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c)
    {
        // Keeps the shift counts below in range; a channel that fails adds 0 and the others still
        // convert.
        if (mBits[c] < 1 || mBits[c] > 8 || mShift[c] < 0 || mShift[c] > 31)
            continue;
        // The channel's top bit sits at bit 23, 15 or 7 of the word.
        const int32_t top = 24 - 8 * c;
        // With 5 red bits at shift 11, red 200 becomes 25 << 11. The mask also removes the higher
        // channels shifted along with it.
        result |= ((pixel >> (top - mBits[c])) << mShift[c]) & mMask[c];
    }
    return result;
}

uint32_t SurfacePixelConverter::FromSurface(uint32_t pixel) const
{
    uint32_t result = 0xff000000;
    for (int c = 0; c < 3; ++c)
    {
        if (mBits[c] < 1 || mBits[c] > 8 || mShift[c] < 0 || mShift[c] > 31)
            continue;
        const uint32_t channel = ((pixel >> mShift[c]) << (8 - mBits[c])) & 0xff;
        result |= channel << (16 - 8 * c);
    }
    return result;
}

} // namespace Vela
