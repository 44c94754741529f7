/*
 * Derives the position and width of each colour channel from the display's masks and stores them
 * beside the masks.
 */
#include "framework/display/NativeDisplay.h"

namespace Vela
{

namespace
{

void DescribeMask(uint32_t mask, int32_t& shift, int32_t& bits)
{
    // A zero mask has no set bit to stop the scans below, so it is answered here.
    if (mask == 0)
    {
        shift = 0;
        bits = 0;
        return;
    }
    int32_t low = 0;
    while (!(mask & (1u << low)))
        ++low;
    int32_t high = 31;
    while (!(mask & (1u << high)))
        --high;
    shift = low;
    // Mask 0x07E0 has lowest bit 5 and highest bit 10: shift 5, 6 bits.
    bits = high - low + 1;
}

} // namespace

void NativeDisplay::SetPixelFormat(int32_t rgbBits, uint32_t redMask, uint32_t greenMask,
                                   uint32_t blueMask)
{
    mRGBBits = rgbBits;
    mRedMask = redMask;
    mGreenMask = greenMask;
    mBlueMask = blueMask;
    DescribeMask(redMask, mRedShift, mRedBits);
    DescribeMask(greenMask, mGreenShift, mGreenBits);
    DescribeMask(blueMask, mBlueShift, mBlueBits);
}

} // namespace Vela
