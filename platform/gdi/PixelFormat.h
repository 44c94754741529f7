#pragma once

#include <cstdint>
#include <optional>

namespace Gdi
{
// A 16- or 32-bit RGB pixel layout given by its channel masks. Bits outside the masks (the
// unused top byte of 32-bit pixels, the spare bit of 5-5-5) are left as they are.
class PixelFormat
{
public:
    // Empty for layouts this drawing code does not handle.
    static std::optional<PixelFormat> FromMasks(int32_t bitsPerPixel, uint32_t redMask,
                                                uint32_t greenMask, uint32_t blueMask);

    int32_t BytesPerPixel() const { return mBytesPerPixel; }

    // The pixel `old` with its colour replaced by the 8-bit channels given.
    uint32_t Pack(uint32_t old, uint8_t red, uint8_t green, uint8_t blue) const;
    // The pixel's channels widened to 8 bits, the low bits repeating the high ones.
    void Unpack(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const;

private:
    struct Channel
    {
        uint32_t shift = 0;
        uint32_t bits = 0;
        uint32_t Pack(uint8_t value) const;
        uint8_t Unpack(uint32_t pixel) const;
    };

    PixelFormat() = default;

    int32_t mBytesPerPixel = 0;
    uint32_t mColourMask = 0;
    Channel mRed;
    Channel mGreen;
    Channel mBlue;
};
} // namespace Gdi
