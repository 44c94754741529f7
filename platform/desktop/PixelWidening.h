#pragma once

#include <cstdint>

// Channels narrower than 8 bits widened to 8 by repeating their top bits, so
// that a full channel reads as 255 and black stays 0.
namespace Platform::PixelWidening
{

// A channel value of 1 to 8 bits as 0 .. 255.
inline uint32_t Channel(uint32_t value, int32_t bits)
{
    uint32_t wide = value << (8 - bits);
    for (int32_t filled = bits; filled < 8; filled += bits)
        wide |= wide >> bits;
    return wide & 0xFF;
}

inline uint32_t Bits5(uint32_t v)
{
    return v << 3 | v >> 2;
}

inline uint32_t Bits6(uint32_t v)
{
    return v << 2 | v >> 4;
}

// 16-bit pixels as 0x00RRGGBB; bits above the 16 are ignored.
inline uint32_t Rgb565(uint32_t p)
{
    return Bits5((p >> 11) & 0x1F) << 16 | Bits6((p >> 5) & 0x3F) << 8 | Bits5(p & 0x1F);
}

inline uint32_t Rgb555(uint32_t p)
{
    return Bits5((p >> 10) & 0x1F) << 16 | Bits5((p >> 5) & 0x1F) << 8 | Bits5(p & 0x1F);
}

} // namespace Platform::PixelWidening
