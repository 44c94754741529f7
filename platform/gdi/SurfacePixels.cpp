/*
 * Fills rectangles and blends rows of glyph coverage into a block of pixels owned by someone else.
 * Both operations read each pixel they change, let PixelFormat replace its colour bits and write
 * it back, so bits outside the channel masks survive. Coordinates are not clipped here: callers
 * must pass areas and rows that lie inside the surface.
 */
#include "platform/gdi/SurfacePixels.h"

#include <cstring>

namespace Gdi
{
namespace
{
// Weighted average of two channel values, where 127 makes the division round to nearest: 255 over
// 0 at alpha 128 gives 32767 / 255 = 128.
uint8_t Mix(uint8_t source, uint8_t destination, uint32_t alpha)
{
    return static_cast<uint8_t>((source * alpha + destination * (255 - alpha) + 127) / 255);
}
} // namespace

SurfacePixels::SurfacePixels(void* bits, int32_t width, int32_t height, int32_t pitch,
                             const PixelFormat& format)
    : mBits(static_cast<uint8_t*>(bits)), mWidth(width), mHeight(height), mPitch(pitch),
      mFormat(format)
{
}

void SurfacePixels::Fill(const RECT& area, COLORREF colour)
{
    const uint8_t red = GetRValue(colour);
    const uint8_t green = GetGValue(colour);
    const uint8_t blue = GetBValue(colour);
    // Bottom and right are exclusive, so an empty or inverted rectangle paints nothing.
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        uint8_t* address = PixelAddress(area.left, y);
        for (int32_t x = area.left; x < area.right; ++x)
        {
            Write(address, mFormat.Pack(Read(address), red, green, blue));
            address += mFormat.BytesPerPixel();
        }
    }
}

void SurfacePixels::BlendRow(int32_t x, int32_t y, const uint8_t* coverage, int32_t count,
                             COLORREF colour)
{
    const uint8_t red = GetRValue(colour);
    const uint8_t green = GetGValue(colour);
    const uint8_t blue = GetBValue(colour);
    uint8_t* address = PixelAddress(x, y);
    for (int32_t i = 0; i < count; ++i, address += mFormat.BytesPerPixel())
    {
        const uint32_t alpha = coverage[i];
        // Uncovered pixels are neither read nor written.
        if (alpha == 0)
        {
            continue;
        }
        const uint32_t old = Read(address);
        // Full coverage replaces the colour outright, which gives the same result as mixing
        // without unpacking the old pixel.
        if (alpha == 255)
        {
            Write(address, mFormat.Pack(old, red, green, blue));
            continue;
        }
        uint8_t oldRed = 0;
        uint8_t oldGreen = 0;
        uint8_t oldBlue = 0;
        mFormat.Unpack(old, oldRed, oldGreen, oldBlue);
        // Mixing happens at 8 bits per channel, and Pack then cuts the result to the surface's
        // depth.
        Write(address, mFormat.Pack(old, Mix(red, oldRed, alpha), Mix(green, oldGreen, alpha),
                                    Mix(blue, oldBlue, alpha)));
    }
}

uint8_t* SurfacePixels::PixelAddress(int32_t x, int32_t y) const
{
    // Widened before multiplying so that large surfaces do not overflow 32 bits. With pitch 2560
    // and 4-byte pixels, (3, 2) is at 5120 + 12 = 5132.
    return mBits + static_cast<intptr_t>(y) * mPitch +
           static_cast<intptr_t>(x) * mFormat.BytesPerPixel();
}

// Surfaces may be laid out with any pitch, so pixels are copied rather than cast.
uint32_t SurfacePixels::Read(const uint8_t* address) const
{
    if (mFormat.BytesPerPixel() == 2)
    {
        uint16_t pixel = 0;
        std::memcpy(&pixel, address, sizeof(pixel));
        return pixel;
    }
    uint32_t pixel = 0;
    std::memcpy(&pixel, address, sizeof(pixel));
    return pixel;
}

void SurfacePixels::Write(uint8_t* address, uint32_t pixel) const
{
    if (mFormat.BytesPerPixel() == 2)
    {
        // Loses nothing, because FromMasks refuses 16-bit layouts with mask bits above the low 16
        // and Read leaves those bits zero.
        const auto narrow = static_cast<uint16_t>(pixel);
        std::memcpy(address, &narrow, sizeof(narrow));
        return;
    }
    std::memcpy(address, &pixel, sizeof(pixel));
}
} // namespace Gdi
