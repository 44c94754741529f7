/*
 * Draws opaque, translucent and additive lines onto a locked surface. Each kernel works out its
 * colour terms once, then hands Draw a small function from old pixel to new pixel; Draw walks the
 * line, drops the points outside the surface and applies that function to the rest in place.
 */
#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfaceLineWalk.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceSaturation.h"

#include <cstdint>

// Lines on a locked surface. The same walk for every kernel; pixels that fall
// outside the surface are not written.
namespace Vela::SurfaceLine
{

template <class Format, class PixelOp>
inline void Draw(const SurfaceTarget& target, double x1, double y1, double x2, double y2,
                 PixelOp op)
{
    using Pixel = typename Format::Pixel;
    WalkSurfaceLine(x1, y1, x2, y2,
                    [&](int32_t x, int32_t y)
                    {
                        // SurfacePixelAt does no range check, so this test is what keeps writes
                        // inside the surface. Testing per point, not cutting the line beforehand,
                        // leaves the visible pixels where the whole line would have them.
                        if (x < 0 || y < 0 || x >= target.mWidth || y >= target.mHeight)
                            return;
                        Pixel* pixel = SurfacePixelAt<Pixel>(target, x, y);
                        *pixel = op(*pixel);
                    });
}

// Opaque colour: each channel c x m rounded by m / 2, so white lands one
// step below every channel's maximum.
template <class Format>
void Opaque(const SurfaceTarget& target, const SurfaceChannels& channels, double x1, double y1,
            double x2, double y2, const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const Format format(target, channels);
    uint32_t value = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t m = format.Mask(c);
        // For white in a 5-bit channel at bit 0: (255 x 31 + 15) >> 8 = 30, not 31. The final mask
        // drops the fraction bits that would fall into the channel below.
        value |= ((color.mChannel[c] * m + (m >> 1)) >> 8) & m;
    }
    Draw<Format>(target, x1, y1, x2, y2, [&](Pixel) { return static_cast<Pixel>(value); });
}

template <class Format>
void Blend(const SurfaceTarget& target, const SurfaceChannels& channels, double x1, double y1,
           double x2, double y2, const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const Format format(target, channels);
    // Alpha 0 gives 256, which keeps the destination's channels unchanged; alpha 255 gives 1.
    const uint32_t keep = 256 - color.mAlpha;
    uint32_t constant = 0;
    for (int c = 0; c < 3; ++c)
    {
        const uint32_t m = format.Mask(c);
        const uint32_t premultiplied = (color.mChannel[c] * color.mAlpha + 128) >> 8;
        constant += ((premultiplied * m + (m >> 1)) >> 8) & m;
    }
    Draw<Format>(target, x1, y1, x2, y2,
                 [&](Pixel d)
                 {
                     uint32_t result = constant;
                     for (int c = 0; c < 3; ++c)
                     {
                         const uint32_t m = format.Mask(c);
                         // The two weights add up to at most 256, so the sum cannot carry into the
                         // next channel. White at alpha 128 over a full 5-bit channel gives 15 +
                         // 15 = 30. Bits outside the three masks come out as 0.
                         result += (((d & m) * keep + (m >> 1)) >> 8) & m;
                     }
                     return static_cast<Pixel>(result);
                 });
}

template <class Format>
void Additive(const SurfaceTarget& target, const SurfaceChannels& channels, double x1, double y1,
              double x2, double y2, const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const Format format(target, channels);
    const SurfaceSaturation::ConstantAdd<Format> add(format, color);
    Draw<Format>(target, x1, y1, x2, y2, [&](Pixel d) { return static_cast<Pixel>(add(d)); });
}

} // namespace Vela::SurfaceLine
