#pragma once

#include "platform/Types.h"
#include "platform/gdi/SurfaceDC.h"

#include <cstdint>
#include <string>
#include <vector>

// A pixel buffer with guard bytes around it (rows above and below, spare bytes after each
// row), a device context over it, and helpers to read pixels back.
class TestSurface
{
public:
    struct Format
    {
        const char* name;
        int32_t bitsPerPixel;
        uint32_t redMask, greenMask, blueMask;
        uint32_t spareBits; // bits outside the masks, set in the background to see them kept
    };

    TestSurface(const Format& format, int32_t width, int32_t height, COLORREF background);
    ~TestSurface();

    HDC Context() const { return mContext; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    uint32_t Pixel(int32_t x, int32_t y) const;
    uint32_t Pack(COLORREF colour) const;
    uint32_t Background() const { return mBackground; }
    bool GuardsIntact() const;
    // The smallest rectangle holding every pixel that differs from the background; empty
    // (all zero) when none does.
    RECT ChangedBounds() const;
    int32_t CountPixels(uint32_t value) const;

private:
    static constexpr int32_t kGuardRows = 2;
    static constexpr int32_t kGuardBytesPerRow = 6;
    static constexpr uint8_t kGuardByte = 0x5A;

    const uint8_t* Address(int32_t x, int32_t y) const;

    Format mFormat;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mPitch;
    uint32_t mBackground;
    std::vector<uint8_t> mMemory;
    HDC mContext = nullptr;
};
