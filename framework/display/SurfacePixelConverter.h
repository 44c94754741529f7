#pragma once

#include <cstdint>

namespace Vela
{

class NativeDisplay;

// Converts 0xAARRGGBB words to surface pixels and back with the display's
// channel positions and widths. Down, each 8-bit channel keeps its top bits
// and is masked with the surface's mask; up, the channel bits land at the top
// of 8 and the low bits stay 0 (5-bit 31 reads back as 248); read-back pixels
// are opaque.
class SurfacePixelConverter
{
public:
    SurfacePixelConverter(const NativeDisplay& display, uint32_t redMask, uint32_t greenMask,
                          uint32_t blueMask);

    uint32_t ToSurface(uint32_t pixel) const;
    uint32_t FromSurface(uint32_t pixel) const;

private:
    // Red, green, blue. Channels wider than 8 bits convert as 0.
    uint32_t mMask[3];
    int32_t mShift[3];
    int32_t mBits[3];
};

} // namespace Vela
