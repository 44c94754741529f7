#pragma once

#include "platform/ddraw/DirectDrawTypes.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform
{

// The memory of one surface: rows of `pitch` bytes in a pixel format. Writers and the screen's
// readers take the mutex; a program that locked the surface writes without it.
class PixelBuffer
{
public:
    PixelBuffer(int32_t width, int32_t height, const DDPIXELFORMAT& format, int32_t extraPitch);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    int32_t Pitch() const { return mPitch; }
    int32_t BytesPerPixel() const { return static_cast<int32_t>(mFormat.dwRGBBitCount / 8); }
    const DDPIXELFORMAT& Format() const { return mFormat; }
    uint8_t* Row(int32_t y) { return mBytes + static_cast<size_t>(y) * mPitch; }
    uint8_t* Bits() { return mBytes; }
    std::mutex& Mutex() { return mMutex; }

    uint32_t Get(int32_t x, int32_t y);
    void Set(int32_t x, int32_t y, uint32_t value);

private:
    int32_t mWidth;
    int32_t mHeight;
    int32_t mPitch;
    DDPIXELFORMAT mFormat;
    std::vector<uint32_t> mStorage; // whole words keep every row aligned
    uint8_t* mBytes;
    std::mutex mMutex;
};

} // namespace Platform
