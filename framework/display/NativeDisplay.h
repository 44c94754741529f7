#pragma once

#include <cstdint>

namespace Vela
{

// The display's pixel format as the software drawing code needs it.
class NativeDisplay
{
public:
    int32_t mRGBBits = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
    int32_t mRedBits = 0;
    int32_t mGreenBits = 0;
    int32_t mBlueBits = 0;
    int32_t mRedShift = 0;
    int32_t mGreenShift = 0;
    int32_t mBlueShift = 0;

    NativeDisplay() = default;
    virtual ~NativeDisplay() = default;

    // Stores the depth and masks and derives each channel's shift (its lowest
    // set bit) and bit count (highest set bit - shift + 1).
    void SetPixelFormat(int32_t rgbBits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
};

} // namespace Vela
