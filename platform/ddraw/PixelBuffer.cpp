/*
 * Keeps one surface's pixels in a block allocated once at construction, so the byte pointer into
 * it stays valid for the buffer's life. Get and Set find a pixel by row pitch and byte width and
 * move its raw value, unconverted, at one to four bytes. Neither checks coordinates nor takes the
 * mutex.
 */
#include "platform/ddraw/PixelBuffer.h"

#include <cstring>

namespace Platform
{

PixelBuffer::PixelBuffer(int32_t width, int32_t height, const DDPIXELFORMAT& format,
                         int32_t extraPitch)
    : mWidth(width), mHeight(height), mFormat(format)
{
    const int32_t rowBytes = width * static_cast<int32_t>(format.dwRGBBitCount / 8);
    // Rounds the pitch up to a multiple of 4: five pixels of 24 bits take 15 bytes, and (15 + 0 +
    // 3) & ~3 gives 16.
    mPitch = (rowBytes + extraPitch + 3) & ~3;
    mStorage.assign((static_cast<size_t>(mPitch) * height + 3) / 4, 0);
    mBytes = reinterpret_cast<uint8_t*>(mStorage.data());
}

uint32_t PixelBuffer::Get(int32_t x, int32_t y)
{
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * BytesPerPixel();
    switch (BytesPerPixel())
    {
        case 1:
            return p[0];
        case 2:
        {
            // Copied through memcpy since p is only a byte pointer.
            uint16_t value;
            std::memcpy(&value, p, 2);
            return value;
        }
        case 3:
            return p[0] | (p[1] << 8) | (p[2] << 16);
        default:
        {
            uint32_t value;
            std::memcpy(&value, p, 4);
            return value;
        }
    }
}

void PixelBuffer::Set(int32_t x, int32_t y, uint32_t value)
{
    uint8_t* p = Row(y) + static_cast<size_t>(x) * BytesPerPixel();
    switch (BytesPerPixel())
    {
        case 1:
            p[0] = static_cast<uint8_t>(value);
            break;
        case 2:
        {
            const uint16_t narrow = static_cast<uint16_t>(value);
            std::memcpy(p, &narrow, 2);
            break;
        }
        case 3:
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
            p[2] = static_cast<uint8_t>(value >> 16);
            break;
        default:
            std::memcpy(p, &value, 4);
            break;
    }
}

} // namespace Platform
