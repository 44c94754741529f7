#pragma once

#include "platform/desktop/PixelWidening.h"

#include <cstdint>

namespace Platform
{

// The texel layouts the device samples, each read into a 0xAARRGGBB word:
// narrower channels are widened by repeating their top bits, so that a full
// channel reads as 255.
enum class TexelLayout
{
    Argb8888,
    Argb4444,
    Rgb565,
    Palette8
};

// One texture as a draw samples it: its pixels, the 256 colours of a
// palettized one, and how coordinates outside it wrap or clamp.
struct TextureView
{
    const uint8_t* mBits = nullptr;
    int32_t mPitch = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    TexelLayout mLayout = TexelLayout::Argb8888;
    const uint32_t* mPalette = nullptr;
    bool mWrapU = false;
    bool mWrapV = false;
    bool mLinear = false;
};

// A texel coordinate in 16.16, held within +-32767 texels (NaN gives the low end).
inline uint32_t TexelFixed(double texels)
{
    constexpr double kLimit = 32767.0;
    const double held = !(texels >= -kLimit) ? -kLimit : (texels > kLimit ? kLimit : texels);
    return static_cast<uint32_t>(static_cast<int32_t>(held * 65536.0));
}

namespace TexelRead
{

inline uint32_t Widen4444(uint32_t q)
{
    return ((q >> 12) & 0xF) * 0x11000000u | ((q >> 8) & 0xF) * 0x110000u |
           ((q >> 4) & 0xF) * 0x1100u | (q & 0xF) * 0x11u;
}

inline uint32_t Widen565(uint32_t q)
{
    return 0xFF000000u | PixelWidening::Rgb565(q);
}

// The texel at (x, y), both inside the texture.
template <TexelLayout Layout>
[[gnu::always_inline]] inline uint32_t At(const TextureView& t, int32_t x, int32_t y)
{
    const uint8_t* row = t.mBits + static_cast<intptr_t>(y) * t.mPitch;
    if constexpr (Layout == TexelLayout::Argb8888)
        return reinterpret_cast<const uint32_t*>(row)[x];
    else if constexpr (Layout == TexelLayout::Argb4444)
        return Widen4444(reinterpret_cast<const uint16_t*>(row)[x]);
    else if constexpr (Layout == TexelLayout::Rgb565)
        return Widen565(reinterpret_cast<const uint16_t*>(row)[x]);
    else
        return t.mPalette[row[x]];
}

// A coordinate outside 0 .. size - 1 wrapped around or held at the edge.
inline int32_t Address(int32_t i, int32_t size, bool wrap)
{
    if (static_cast<uint32_t>(i) < static_cast<uint32_t>(size))
        return i;
    if (wrap)
    {
        const int32_t m = i % size;
        return m < 0 ? m + size : m;
    }
    return i < 0 ? 0 : size - 1;
}

inline uint32_t Lerp(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx,
                     uint32_t fy)
{
    // Weights in 1/256ths; each channel of the four texels mixed on its own.
    const uint32_t w00 = (256 - fx) * (256 - fy);
    const uint32_t w10 = fx * (256 - fy);
    const uint32_t w01 = (256 - fx) * fy;
    const uint32_t w11 = fx * fy;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t sum = ((c00 >> shift) & 0xFF) * w00 + ((c10 >> shift) & 0xFF) * w10 +
                             ((c01 >> shift) & 0xFF) * w01 + ((c11 >> shift) & 0xFF) * w11;
        out |= ((sum + 0x8000) >> 16) << shift;
    }
    return out;
}

} // namespace TexelRead

// Samples the texture at (u, v), 16.16 texel units: the texel whose area
// holds the point, or with linear filtering the four texels around it
// weighted by distance (texel centres lie half a texel in).
template <TexelLayout Layout>
[[gnu::always_inline]] inline uint32_t Sample(const TextureView& t, uint32_t u, uint32_t v)
{
    using namespace TexelRead;
    if (!t.mLinear)
    {
        const int32_t x = Address(static_cast<int32_t>(u) >> 16, t.mWidth, t.mWrapU);
        const int32_t y = Address(static_cast<int32_t>(v) >> 16, t.mHeight, t.mWrapV);
        return At<Layout>(t, x, y);
    }
    // Positions snap to the nearest 1/256 texel, the weights' precision.
    const int32_t us = static_cast<int32_t>(u - 0x8000u + 0x80u);
    const int32_t vs = static_cast<int32_t>(v - 0x8000u + 0x80u);
    const int32_t x0 = us >> 16;
    const int32_t y0 = vs >> 16;
    const uint32_t fx = (static_cast<uint32_t>(us) >> 8) & 0xFF;
    const uint32_t fy = (static_cast<uint32_t>(vs) >> 8) & 0xFF;
    const int32_t xa = Address(x0, t.mWidth, t.mWrapU);
    const int32_t xb = Address(x0 + 1, t.mWidth, t.mWrapU);
    const int32_t ya = Address(y0, t.mHeight, t.mWrapV);
    const int32_t yb = Address(y0 + 1, t.mHeight, t.mWrapV);
    return Lerp(At<Layout>(t, xa, ya), At<Layout>(t, xb, ya), At<Layout>(t, xa, yb),
                At<Layout>(t, xb, yb), fx, fy);
}

// The same for a layout known only at run time.
inline uint32_t SampleAny(const TextureView& t, uint32_t u, uint32_t v)
{
    switch (t.mLayout)
    {
        case TexelLayout::Argb8888:
            return Sample<TexelLayout::Argb8888>(t, u, v);
        case TexelLayout::Argb4444:
            return Sample<TexelLayout::Argb4444>(t, u, v);
        case TexelLayout::Rgb565:
            return Sample<TexelLayout::Rgb565>(t, u, v);
        case TexelLayout::Palette8:
            return Sample<TexelLayout::Palette8>(t, u, v);
    }
    return 0;
}

} // namespace Platform
