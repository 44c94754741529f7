#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/RotatedSpans.h"
#include "framework/graphics/RotatedTexels.h"

#include <cstdint>
#include <type_traits>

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
    spans.ForEach(
        [&](const RotatedSpan& span)
        {
            Pixel* dest = SurfacePixelAt<Pixel>(target, span.mX, span.mY);
            ForEachFootprint<Texels, W == Write::NormalColored>(
                texels, base, stride, span.mU, span.mV, span.mCount, du, dv, color.mAlpha,
                [&](int32_t k, const RotatedFootprint& f)
                {
                    const uint32_t d = dest[k];
                    // Each sum keeps its channel at the texel's place: red at bit
                    // 16, green at 8, blue at 0, times up to 255 x 255.
                    auto channel = [&]<int C>(std::integral_constant<int, C>) -> uint32_t
                    {
                        const uint32_t sum = C == 0 ? f.Red() : C == 1 ? f.mGreen : f.Blue();
                        const int32_t down = (C == 0 ? 32 : C == 1 ? 24 : 16) - format.Bits(C);
                        const uint32_t m = format.Mask(C);
                        const int32_t shift = format.Shift(C);
                        if constexpr (W == Write::Additive)
                        {
                            const uint32_t added = C == 0
                                                       ? ((sum >> down) * color.mWeighted[0]) >> 8
                                                       : (sum * color.mWeighted[C]) >> (down + 8);
                            return static_cast<uint32_t>(
                                       format.Table(C)[added + ((d & m) >> shift)])
                                   << shift;
                        }
                        else
                        {
                            const uint32_t source =
                                W == Write::NormalWhite
                                    ? sum >> down
                                    : ((sum >> 8) * (color.mChannel[C] + 1)) >> down;
                            return (source << shift) + ((((d & m) * (256 - f.mWeight)) >> 8) & m);
                        }
                    };
                    dest[k] = static_cast<Pixel>(channel(std::integral_constant<int, 0>()) |
                                                 channel(std::integral_constant<int, 1>()) |
                                                 channel(std::integral_constant<int, 2>()));
                });
        });
}

} // namespace Vela::SurfaceRotate
