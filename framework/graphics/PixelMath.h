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

// A source pixel of any class onto an opaque destination, as copying the
// opaque runs, skipping the transparent ones and blending the rest.
inline uint32_t OverOpaque(uint32_t s, uint32_t d)
{
    const uint32_t sa = s >> 24;
    return sa == 255 ? s : sa == 0 ? d : BlendOntoOpaque(s, d);
}

// A pixel drawn over a transparent picture with the memory image's smooth
// stretch: it keeps its alpha and takes 255 / 256 of its colour; alpha 0 gives 0.
inline uint32_t OverClear(uint32_t s)
{
    if ((s >> 24) == 0)
        return 0;
    return (s & 0xff000000) | ((Channel(s, 16) * 255) >> 8) << 16 |
           ((Channel(s, 8) * 255) >> 8) << 8 | ((Channel(s, 0) * 255) >> 8);
}

} // namespace Vela::PixelMath

// The same for the pixels of a 32-bit display surface with red, green and
// blue in bits 16, 8 and 0: the surface kernels' formulas with these masks
// (unsigned 32-bit arithmetic, so red products wrap where theirs do).
namespace Vela::SurfacePixelMath
{

constexpr uint32_t kMask[3] = {0xff0000, 0xff00, 0xff};
constexpr int kShift[3] = {16, 8, 0};

inline uint32_t Saturate(uint32_t value)
{
    return value > 255 ? 255 : value;
}

// Premultiplied word p over d: transparent words leave d.
inline uint32_t Over(uint32_t p, uint32_t d)
{
    const uint32_t keep = 256 - (p >> 24);
    if (keep == 256)
        return d;
    uint32_t result = 0;
    for (uint32_t m : kMask)
        result += (((d & m) * keep) >> 8) & m;
    return result + p;
}

inline uint32_t OverColored(uint32_t p, uint32_t d, const KernelColor& c)
{
    const uint32_t alpha = p >> 24;
    if (alpha == 0)
        return d;
    const uint32_t weight[3] = {static_cast<uint32_t>(c.mAddRed),
                                static_cast<uint32_t>(c.mAddGreen),
                                static_cast<uint32_t>(c.mAddBlue)};
    uint32_t result = 0;
    if (alpha == 255 && c.mAlpha == 255)
    {
        for (int i = 0; i < 3; ++i)
            result += (((p & kMask[i]) * weight[i]) >> 8) & kMask[i];
        return result;
    }
    const uint32_t keep = 256 - (alpha * static_cast<uint32_t>(c.mAlpha)) / 255;
    for (int i = 0; i < 3; ++i)
        result += (((d & kMask[i]) * keep + (p & kMask[i]) * weight[i]) >> 8) & kMask[i];
    return result;
}

inline uint32_t CopyKeyed(uint32_t p, uint32_t d)
{
    return (p >> 24) != 0 ? p : d;
}

inline uint32_t Add(uint32_t p, uint32_t d)
{
    if ((p & 0xffffff) == 0)
        return d;
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
        result |= Saturate(((d & kMask[i]) + (p & kMask[i])) >> kShift[i]) << kShift[i];
    return result;
}

inline uint32_t AddColored(uint32_t p, uint32_t d, const KernelColor& c)
{
    if ((p & 0xffffff) == 0)
        return d;
    const uint32_t weight[3] = {static_cast<uint32_t>(c.mAddRed),
                                static_cast<uint32_t>(c.mAddGreen),
                                static_cast<uint32_t>(c.mAddBlue)};
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t added = (((p & kMask[i]) >> kShift[i]) * weight[i]) >> 8;
        result |= Saturate(added + ((d & kMask[i]) >> kShift[i])) << kShift[i];
    }
    return result;
}

// A plain 0xAARRGGBB pixel blended by its own alpha.
inline uint32_t Volatile(uint32_t p, uint32_t d)
{
    const uint32_t alpha = p >> 24;
    const uint32_t keep = 256 - alpha;
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
    {
        const uint32_t m = kMask[i];
        const uint32_t q = (p >> kShift[i]) & 0xff;
        result += (((d & m) * keep + ((q * alpha) >> 8) * m + (m >> 1)) >> 8) & m;
    }
    return result;
}

inline uint32_t FillBlend(uint32_t d, uint32_t value, uint32_t weight)
{
    uint32_t result = value;
    for (uint32_t m : kMask)
        result += (((d & m) * weight) >> 8) & m;
    return result;
}

// The cache word of a pixel: each channel premultiplied by (alpha + 1) / 256.
inline uint32_t Word(uint32_t p)
{
    const uint32_t k = (p >> 24) + 1;
    uint32_t result = p & 0xff000000;
    for (uint32_t m : kMask)
        result |= (((p & m) * k) >> 8) & m;
    return result;
}

inline uint32_t FillAdd(uint32_t d, uint32_t value)
{
    uint32_t result = 0;
    for (int i = 0; i < 3; ++i)
        result |= Saturate(((d & kMask[i]) >> kShift[i]) + ((value & kMask[i]) >> kShift[i]))
                  << kShift[i];
    return result;
}

} // namespace Vela::SurfacePixelMath
