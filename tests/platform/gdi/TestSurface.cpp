/*
 * Builds a small bitmap in one byte vector, surrounds it with guard bytes and puts a device
 * context over the pixels in the middle. Tests draw through that context, then read the same
 * memory back to compare colours, find what changed and confirm the guards survived. The context
 * points straight into the vector, so the vector must keep its size and outlive the context.
 */
#include "TestSurface.h"

#include <algorithm>
#include <bit>
#include <cstring>

TestSurface::TestSurface(const Format& format, int32_t width, int32_t height, COLORREF background)
    : mFormat(format), mWidth(width), mHeight(height),
      mPitch(width * format.bitsPerPixel / 8 + kGuardBytesPerRow)
{
    // At 120 pixels of 16 bits the pitch is 240 + 6 = 246 bytes, and pixel (0, 0) starts two guard
    // rows in, at byte 492.
    mMemory.assign(static_cast<size_t>(mPitch) * (height + 2 * kGuardRows), kGuardByte);
    mBackground = Pack(background) | format.spareBits;
    const int32_t bytes = format.bitsPerPixel / 8;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            std::memcpy(const_cast<uint8_t*>(Address(x, y)), &mBackground, bytes);
        }
    }
    SurfaceDCDesc desc{const_cast<uint8_t*>(Address(0, 0)),
                       width,
                       height,
                       mPitch,
                       format.bitsPerPixel,
                       format.redMask,
                       format.greenMask,
                       format.blueMask};
    mContext = CreateSurfaceDC(desc);
}

TestSurface::~TestSurface()
{
    // The context goes first; the pixel memory is released only after this body has run.
    DeleteSurfaceDC(mContext);
}

uint32_t TestSurface::Pixel(int32_t x, int32_t y) const
{
    // Starting from zero keeps the upper half clear when a 16-bit pixel fills only two bytes, so
    // values compare directly with Pack.
    uint32_t value = 0;
    std::memcpy(&value, Address(x, y), mFormat.bitsPerPixel / 8);
    return value;
}

uint32_t TestSurface::Pack(COLORREF colour) const
{
    const auto channel = [](uint8_t value, uint32_t mask)
    {
        // Keeps the top bits of the channel, without rounding. For green in RGB565 the mask 0x07E0
        // has 6 bits starting at bit 5, so 255 becomes 63 << 5 = 0x07E0.
        const int32_t bits = std::popcount(mask);
        return (static_cast<uint32_t>(value) >> (8 - bits)) << std::countr_zero(mask);
    };
    return channel(GetRValue(colour), mFormat.redMask) |
           channel(GetGValue(colour), mFormat.greenMask) |
           channel(GetBValue(colour), mFormat.blueMask) | mFormat.spareBits;
}

bool TestSurface::GuardsIntact() const
{
    const int32_t rowBytes = mWidth * mFormat.bitsPerPixel / 8;
    for (size_t i = 0; i < mMemory.size(); ++i)
    {
        const auto row = static_cast<int32_t>(i / mPitch) - kGuardRows;
        const auto column = static_cast<int32_t>(i % mPitch);
        const bool inside = row >= 0 && row < mHeight && column < rowBytes;
        if (!inside && mMemory[i] != kGuardByte)
        {
            return false;
        }
    }
    return true;
}

RECT TestSurface::ChangedBounds() const
{
    // Starts inside out so that the first changed pixel sets all four edges. Right and bottom are
    // exclusive: a lone change at (3, 4) gives {3, 4, 4, 5}, and right stays 0 only if nothing
    // changed.
    RECT bounds{mWidth, mHeight, 0, 0};
    for (int32_t y = 0; y < mHeight; ++y)
    {
        for (int32_t x = 0; x < mWidth; ++x)
        {
            if (Pixel(x, y) != mBackground)
            {
                bounds = RECT{std::min(bounds.left, x), std::min(bounds.top, y),
                              std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
            }
        }
    }
    return bounds.right == 0 ? RECT{0, 0, 0, 0} : bounds;
}

int32_t TestSurface::CountPixels(uint32_t value) const
{
    int32_t count = 0;
    for (int32_t y = 0; y < mHeight; ++y)
    {
        for (int32_t x = 0; x < mWidth; ++x)
        {
            count += Pixel(x, y) == value ? 1 : 0;
        }
    }
    return count;
}

const uint8_t* TestSurface::Address(int32_t x, int32_t y) const
{
    return mMemory.data() + static_cast<size_t>(y + kGuardRows) * mPitch +
           static_cast<size_t>(x) * (mFormat.bitsPerPixel / 8);
}
