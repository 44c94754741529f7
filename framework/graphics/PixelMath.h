#pragma once

#include "framework/graphics/PixelKernels.h"

#include <cstdint>

// Per-pixel formulas of the software drawing code on 0xAARRGGBB words. The
// truncations are part of the picture: red and green add their two products
// before the shift, blue shifts each product on its own.
namespace Vela::PixelMath
{

inline uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xff;
}

inline uint32_t Pack(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

// Source over destination, aware of the destination's alpha; sa = 0 keeps d.
inline uint32_t BlendOver(uint32_t s, uint32_t d)
{
    const uint32_t sa = s >> 24;
    if (sa == 0)
        return d;
    const uint32_t da = d >> 24;
    const uint32_t a = da + ((255 - da) * sa) / 255;
    const uint32_t w = (sa * 255) / a;
    const uint32_t iw = 256 - w;
    const uint32_t red = (Channel(s, 16) * w + Channel(d, 16) * iw) >> 8;
    const uint32_t green = (Channel(s, 8) * w + Channel(d, 8) * iw) >> 8;
    const uint32_t blue = ((Channel(s, 0) * w) >> 8) + ((Channel(d, 0) * iw) >> 8);
    return Pack(a, red, green, blue);
}

// Blend-over with the colour's alpha folded into the weight and its channels
// modulating the source.
inline uint32_t BlendOverColored(uint32_t s, uint32_t d, const KernelColor& c)
{
    const uint32_t u = (static_cast<uint32_t>(c.mAlpha) * (s >> 24)) / 255;
    if (u == 0)
        return d;
    const uint32_t da = d >> 24;
    const uint32_t a = da + ((255 - da) * u) / 255;
    const uint32_t w = (u * 255) / a;
    const uint32_t iw = 256 - w;
    const uint32_t red =
        (Channel(s, 16) * w * static_cast<uint32_t>(c.mRed) + ((Channel(d, 16) * iw) << 8)) >> 16;
    const uint32_t green =
        (((Channel(s, 8) * w * static_cast<uint32_t>(c.mGreen)) >> 8) + Channel(d, 8) * iw) >> 8;
    const uint32_t blue =
        ((Channel(s, 0) * w * static_cast<uint32_t>(c.mBlue)) >> 16) + ((Channel(d, 0) * iw) >> 8);
    return Pack(a, red, green, blue);
}

// A partially transparent pixel over an opaque destination; the result is opaque.
inline uint32_t BlendOntoOpaque(uint32_t s, uint32_t d)
{
    const uint32_t sa = s >> 24;
    const uint32_t isa = 256 - sa;
    const uint32_t red = (Channel(s, 16) * sa + Channel(d, 16) * isa) >> 8;
    const uint32_t green = (Channel(s, 8) * sa + Channel(d, 8) * isa) >> 8;
    const uint32_t blue = ((Channel(d, 0) * isa) >> 8) + ((Channel(s, 0) * sa) >> 8);
    return Pack(255, red, green, blue);
}

// Additive writes: each channel t[D + add], the destination alpha kept.
inline uint32_t AddChannels(uint32_t d, uint32_t addRed, uint32_t addGreen, uint32_t addBlue,
                            const uint8_t* t)
{
    return (d & 0xff000000) | (static_cast<uint32_t>(t[Channel(d, 16) + addRed]) << 16) |
           (static_cast<uint32_t>(t[Channel(d, 8) + addGreen]) << 8) | t[Channel(d, 0) + addBlue];
}

inline uint32_t AddWhite(uint32_t s, uint32_t d, const uint8_t* t)
{
    return AddChannels(d, Channel(s, 16), Channel(s, 8), Channel(s, 0), t);
}

inline uint32_t AddWhiteAlpha(uint32_t s, uint32_t d, const uint8_t* t)
{
    const uint32_t sa = s >> 24;
    return AddChannels(d, (Channel(s, 16) * sa) >> 8, (Channel(s, 8) * sa) >> 8,
                       (Channel(s, 0) * sa) >> 8, t);
}

inline uint32_t AddColored(uint32_t s, uint32_t d, const KernelColor& c)
{
    return AddChannels(d, (Channel(s, 16) * static_cast<uint32_t>(c.mAddRed)) >> 8,
                       (Channel(s, 8) * static_cast<uint32_t>(c.mAddGreen)) >> 8,
                       (Channel(s, 0) * static_cast<uint32_t>(c.mAddBlue)) >> 8, c.mSaturation);
}

inline uint32_t AddColoredAlpha(uint32_t s, uint32_t d, const KernelColor& c)
{
    const uint32_t sa = s >> 24;
    return AddChannels(d, (Channel(s, 16) * static_cast<uint32_t>(c.mAddRed) * sa) >> 16,
                       (Channel(s, 8) * static_cast<uint32_t>(c.mAddGreen) * sa) >> 16,
                       (sa * ((Channel(s, 0) * static_cast<uint32_t>(c.mAddBlue)) >> 8)) >> 8,
                       c.mSaturation);
}

} // namespace Vela::PixelMath
