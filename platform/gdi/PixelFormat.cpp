/*
 * Converts between 8-bit colour channels and packed pixels whose layout is known only at run time.
 * FromMasks checks the masks and reduces each to a shift and a bit count, which Pack and Unpack
 * then use without further checks. An instance with a layout therefore comes from FromMasks or
 * from a copy of one.
 */
#include "platform/gdi/PixelFormat.h"

#include "platform/desktop/PixelWidening.h"

#include <bit>

namespace Gdi
{
namespace
{
// A mask of 1 to 8 contiguous bits within the pixel.
bool IsChannelMask(uint32_t mask, int32_t bitsPerPixel)
{
    // The width test comes first because shifting a 32-bit value by 32 is undefined.
    if (mask == 0 || (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0))
    {
        return false;
    }
    // A contiguous run shifted down is one less than a power of two: 0x07E0 becomes 0x3F, and 0x3F
    // & 0x40 is 0. A gap leaves a bit over: 5 & 6 is 4.
    const uint32_t shifted = mask >> std::countr_zero(mask);
    return std::popcount(mask) <= 8 && (shifted & (shifted + 1)) == 0;
}
} // namespace

std::optional<PixelFormat> PixelFormat::FromMasks(int32_t bitsPerPixel, uint32_t redMask,
                                                  uint32_t greenMask, uint32_t blueMask)
{
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
    {
        return std::nullopt;
    }
    if (!IsChannelMask(redMask, bitsPerPixel) || !IsChannelMask(greenMask, bitsPerPixel) ||
        !IsChannelMask(blueMask, bitsPerPixel) || (redMask & greenMask) != 0 ||
        (redMask & blueMask) != 0 || (greenMask & blueMask) != 0)
    {
        return std::nullopt;
    }
    PixelFormat format;
    format.mBytesPerPixel = bitsPerPixel / 8;
    format.mColourMask = redMask | greenMask | blueMask;
    const auto channel = [](uint32_t mask)
    {
        Channel result;
        result.shift = static_cast<uint32_t>(std::countr_zero(mask));
        result.bits = static_cast<uint32_t>(std::popcount(mask));
        return result;
    };
    format.mRed = channel(redMask);
    format.mGreen = channel(greenMask);
    format.mBlue = channel(blueMask);
    return format;
}

uint32_t PixelFormat::Pack(uint32_t old, uint8_t red, uint8_t green, uint8_t blue) const
{
    // The old colour bits are cleared first, or they would mix with the new ones under OR.
    return (old & ~mColourMask) | mRed.Pack(red) | mGreen.Pack(green) | mBlue.Pack(blue);
}

void PixelFormat::Unpack(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    red = mRed.Unpack(pixel);
    green = mGreen.Unpack(pixel);
    blue = mBlue.Unpack(pixel);
}

uint32_t PixelFormat::Channel::Pack(uint8_t value) const
{
    // Drops the low bits that do not fit: 255 in 5 bits at shift 11 is 31 << 11, or 0xF800. The
    // 8-bit limit on masks keeps 8 - bits from wrapping.
    return (static_cast<uint32_t>(value) >> (8 - bits)) << shift;
}

uint8_t PixelFormat::Channel::Unpack(uint32_t pixel) const
{
    const uint32_t value = (pixel >> shift) & ((1u << bits) - 1);
    return static_cast<uint8_t>(
        Platform::PixelWidening::Channel(value, static_cast<int32_t>(bits)));
}
} // namespace Gdi
