#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceSaturation.h"
#include "framework/graphics/Rect.h"

#include <algorithm>
#include <cstdint>

// Rectangle fills on a locked surface, one template per formula; Format is a
// FixedPixelFormat or a VariablePixelFormat.
namespace Vela::SurfaceFill
{

template <class Format, class PixelOp>
inline void ForEachPixel(const SurfaceTarget& target, const Rect& rect, PixelOp op)
{
    using Pixel = typename Format::Pixel;
    for (int32_t y = 0; y < rect.mHeight; ++y)
    {
        Pixel* row = SurfacePixelAt<Pixel>(target, rect.mX, rect.mY + y);
        for (int32_t x = 0; x < rect.mWidth; ++x)
            row[x] = op(row[x]);
    }
}

// Opaque colour: one constant. The rounding differs by depth: (c + 1) x m at
// 16 bits (white sets every bit), c x m at 32 bits (white gives 254).
template <class Format>
void Opaque(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
            const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const Format format(target, channels);
    uint32_t value = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t m = format.Mask(c);
        const uint32_t channel = sizeof(Pixel) == 2 ? color.mChannel[c] + 1 : color.mChannel[c];
        value |= ((channel * m) >> 8) & m;
    }
    for (int32_t y = 0; y < rect.mHeight; ++y)
    {
        Pixel* row = SurfacePixelAt<Pixel>(target, rect.mX, rect.mY + y);
        std::fill(row, row + rect.mWidth, static_cast<Pixel>(value));
    }
}

// What a translucent fill adds to each pixel: the colour scaled by its
// alpha, in the layout's channels.
template <class Format> uint32_t BlendConstant(const Format& format, const SurfaceColor& color)
{
    constexpr bool k16 = sizeof(typename Format::Pixel) == 2;
    uint32_t constant = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t m = format.Mask(c);
        const uint32_t scaled = ((color.mChannel[c] * color.mAlpha + (k16 ? 128 : 127)) >> 8) + 1;
        constant += ((scaled * m) >> 8) & m;
    }
    return constant;
}

// Translucent colour: the destination scaled by 256 - alpha plus a constant.
template <class Format>
void Blend(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
           const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    constexpr bool k16 = sizeof(Pixel) == 2;
    const Format format(target, channels);
    const uint32_t keep = 256 - color.mAlpha;
    const uint32_t constant = BlendConstant(format, color);
    ForEachPixel<Format>(target, rect,
                         [&](Pixel d)
                         {
                             uint32_t result = constant;
                             for (int c = 0; c < 3; ++c)
                             {
                                 const uint32_t m = format.Mask(c);
                                 result += (((d & m) * keep + (k16 ? m : 0)) >> 8) & m;
                             }
                             return static_cast<Pixel>(result);
                         });
}

// Additive: each channel saturates through the display's table.
template <class Format>
void Additive(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
              const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const Format format(target, channels);
    const SurfaceSaturation::ConstantAdd<Format> add(format, color);
    ForEachPixel<Format>(target, rect, [&](Pixel d) { return static_cast<Pixel>(add(d)); });
}

} // namespace Vela::SurfaceFill
