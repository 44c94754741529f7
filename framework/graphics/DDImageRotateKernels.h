#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/RotatedSpans.h"
#include "framework/graphics/RotatedTexels.h"

#include <cstdint>

// Rotated blits written straight into a locked surface: the geometry and the
// weighted 2 x 2 footprint of the memory rotation, converted into the
// surface's channels and blended there per channel. Format is a
// FixedPixelFormat or a VariablePixelFormat, Texels DirectTexels or
// PaletteTexels.
namespace Vela::SurfaceRotate
{

enum class Write
{
    // The destination kept by 256 minus the footprint's weight; never skipped.
    NormalWhite,
    // The weights also scaled by the colour's alpha, the channels by
    // (channel + 1) / 256.
    NormalColored,
    // Any colour: the sums scaled by (channel x alpha) / 255 and added
    // through the display's saturation tables.
    Additive
};

template <Write W, class Format, class Texels>
void Rows(const SurfaceTarget& target, const Format& format, const Texels& texels, int64_t base,
          int64_t stride, const RotatedSpans& spans, const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const int32_t du = spans.Du();
    const int32_t dv = spans.Dv();
    // Each sum keeps its channel at the texel's place: red at bit 16, green
    // at 8, blue at 0, times up to 255 x 255.
    const int32_t down[3] = {32 - format.Bits(0), 24 - format.Bits(1), 16 - format.Bits(2)};
    const uint32_t scale[3] = {color.mChannel[0] + 1, color.mChannel[1] + 1, color.mChannel[2] + 1};
    spans.ForEach(
        [&](const RotatedSpan& span)
        {
            Pixel* dest = SurfacePixelAt<Pixel>(target, span.mX, span.mY);
            int32_t u = span.mU;
            int32_t v = span.mV;
            for (int32_t k = 0; k < span.mCount; ++k, u += du, v += dv)
            {
                const RotatedFootprint f = RotatedFootprint::At<Texels, W == Write::NormalColored>(
                    texels, base, stride, u, v, color.mAlpha);
                const uint32_t sums[3] = {f.Red(), f.mGreen, f.Blue()};
                const uint32_t d = dest[k];
                uint32_t result = 0;
                if constexpr (W == Write::Additive)
                {
                    const uint32_t added[3] = {((sums[0] >> down[0]) * color.mWeighted[0]) >> 8,
                                               (sums[1] * color.mWeighted[1]) >> (down[1] + 8),
                                               (sums[2] * color.mWeighted[2]) >> (down[2] + 8)};
                    for (int c = 0; c < 3; ++c)
                    {
                        const int32_t shift = format.Shift(c);
                        result |= static_cast<uint32_t>(
                                      format.Table(c)[added[c] + ((d & format.Mask(c)) >> shift)])
                                  << shift;
                    }
                }
                else
                {
                    const uint32_t keep = 256 - f.mWeight;
                    for (int c = 0; c < 3; ++c)
                    {
                        const uint32_t m = format.Mask(c);
                        const uint32_t source = W == Write::NormalWhite
                                                    ? sums[c] >> down[c]
                                                    : ((sums[c] >> 8) * scale[c]) >> down[c];
                        result |= (source << format.Shift(c)) + ((((d & m) * keep) >> 8) & m);
                    }
                }
                dest[k] = static_cast<Pixel>(result);
            }
        });
}

} // namespace Vela::SurfaceRotate
