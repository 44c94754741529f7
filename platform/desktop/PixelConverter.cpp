/*
 * Finds the lowest bit and width of each colour mask once, at construction, so converting a pixel
 * doesn't search the masks again.
 */
#include "platform/desktop/PixelConverter.h"

namespace Platform
{

PixelConverter::PixelConverter(uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
    : mRed(Describe(redMask)), mGreen(Describe(greenMask)), mBlue(Describe(blueMask))
{
}

PixelConverter::Layout PixelConverter::Describe(uint32_t mask)
{
    Layout layout;
    layout.mask = mask;
    if (mask == 0)
        return layout;
    while (((mask >> layout.shift) & 1) == 0)
        ++layout.shift;
    // 0xF800 gives shift 11 and bits 5.
    while (layout.shift + layout.bits < 32 && ((mask >> (layout.shift + layout.bits)) & 1) != 0)
        ++layout.bits;
    return layout;
}

} // namespace Platform
