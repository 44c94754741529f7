#pragma once

#include "platform/Types.h"
#include "platform/gdi/PixelFormat.h"

#include <cstdint>

namespace Gdi
{
// The pixels a device context draws into. Callers clip: every coordinate passed in lies
// inside the surface.
class SurfacePixels
{
public:
    SurfacePixels(void* bits, int32_t width, int32_t height, int32_t pitch,
                  const PixelFormat& format);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }

    void Fill(const RECT& area, COLORREF colour);
    // Lays `count` coverage values (0 to 255) of `colour` over the row starting at (x, y).
    void BlendRow(int32_t x, int32_t y, const uint8_t* coverage, int32_t count, COLORREF colour);

private:
    uint8_t* PixelAddress(int32_t x, int32_t y) const;
    uint32_t Read(const uint8_t* address) const;
    void Write(uint8_t* address, uint32_t pixel) const;

    uint8_t* mBits;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mPitch;
    PixelFormat mFormat;
};
} // namespace Gdi
