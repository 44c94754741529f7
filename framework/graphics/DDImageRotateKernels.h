#pragma once

#include "framework/display/FixedPixelFormat.h"
#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/DDImageRotateSimd.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/RotateShortcuts.h"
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

// The scalar writes of count pixels from dest on, the first sampling (u, v).
template <Write W, class Format, class Texels>
void Span(typename Format::Pixel* dest, const Format& format, const Texels& texels, int64_t base,
          int64_t stride, int32_t u, int32_t v, int32_t du, int32_t dv, int32_t count,
          const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    ForEachFootprint<Texels, W == Write::NormalColored>(
        texels, base, stride, u, v, count, du, dv, color.mAlpha,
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
                    const uint32_t added = C == 0 ? ((sum >> down) * color.mWeighted[0]) >> 8
                                                  : (sum * color.mWeighted[C]) >> (down + 8);
                    return static_cast<uint32_t>(format.Table(C)[added + ((d & m) >> shift)])
                           << shift;
                }
                else
                {
                    const uint32_t source = W == Write::NormalWhite
                                                ? sum >> down
                                                : ((sum >> 8) * (color.mChannel[C] + 1)) >> down;
                    return (source << shift) + ((((d & m) * (256 - f.mWeight)) >> 8) & m);
                }
            };
            dest[k] = static_cast<Pixel>(channel(std::integral_constant<int, 0>()) |
                                         channel(std::integral_constant<int, 1>()) |
                                         channel(std::integral_constant<int, 2>()));
        });
}

// Whether a layout's channels hold every bit of its pixel: a normal write of nothing then gives
// the pixel back as it was, spare bits and all.
template <class Format> struct ChannelsFillPixel : std::false_type
{
};
template <typename Pixel, uint32_t R, uint32_t G, uint32_t B>
struct ChannelsFillPixel<FixedPixelFormat<Pixel, R, G, B>>
    : std::bool_constant<(R | G | B) == (sizeof(Pixel) == 4 ? 0xffffffffu : 0xffffu)>
{
};

template <Write W, class Format, class Texels>
void Rows(const SurfaceTarget& target, const Format& format, const Texels& texels, int64_t base,
          int64_t stride, const RotatedSpans& spans, const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const int32_t du = spans.Du();
    const int32_t dv = spans.Dv();
    const SurfaceRotateSimd::Kernels* simd = nullptr;
    constexpr int kSimdFormat = SurfaceRotateSimd::FormatIndex<Format>();
    constexpr bool kVector =
        W != Write::Additive && std::is_same_v<Texels, DirectTexels> && kSimdFormat >= 0;
    // The vector kernels take the normal writes from plain texels; whatever
    // is left of a span is drawn here. Unturned spans onto the 32-bit layout
    // are the kernel table's.
    const bool shortcuts = RotateShortcutsOn();
    if constexpr (kVector)
    {
        if (shortcuts)
            simd = SurfaceRotateSimd::FastKernels();
    }
    TranslationRectFn translation = nullptr;
    KernelColor kernelColor;
    if constexpr (kVector && std::is_same_v<Format, SurfaceRotateSimd::Rgb888>)
    {
        // Blocks of rows a whole number of pixels apart.
        if (shortcuts && du == 0x10000 && dv == 0 && target.mPitch % sizeof(Pixel) == 0)
            translation =
                FastPixelKernels()
                    .mTranslation[W == Write::NormalWhite ? TranslationKernel_Over
                                                          : TranslationKernel_OverColored];
        kernelColor.mRed = static_cast<int32_t>(color.mChannel[0]);
        kernelColor.mGreen = static_cast<int32_t>(color.mChannel[1]);
        kernelColor.mBlue = static_cast<int32_t>(color.mChannel[2]);
        kernelColor.mAlpha = static_cast<int32_t>(color.mAlpha);
    }
    const SurfaceRotateSimd::SpanColor spanColor = {
        W == Write::NormalWhite,
        color.mAlpha,
        {color.mChannel[0], color.mChannel[1], color.mChannel[2]}};
    // The texel of a span's first footprint.
    auto first = [&](const auto& plain, const RotatedSpan& span)
    { return plain.mBits + base + int64_t{span.mV >> 16} * stride + (span.mU >> 16); };
    // One row: the vector kernels as far as they go, the per-pixel writes for the rest.
    auto row = [&](const RotatedSpan& span, bool unturned, const RotatedCoverage& coverage)
    {
        Pixel* dest = SurfacePixelAt<Pixel>(target, span.mX, span.mY);
        int32_t done = 0;
        if constexpr (kVector)
        {
            if (simd && unturned && simd->mTranslation[kSimdFormat])
                done = simd->mTranslation[kSimdFormat](dest, first(texels, span), stride, coverage,
                                                       span.mCount, spanColor);
            else if (simd && !unturned)
                done = simd->mGeneral[kSimdFormat](dest, texels.mBits + base, stride, span.mU,
                                                   span.mV, du, dv, span.mCount, spanColor);
            if (done == span.mCount)
                return;
        }
        Span<W>(dest + done, format, texels, base, stride, span.mU + done * du, span.mV + done * dv,
                du, dv, span.mCount - done, color);
    };
    // Pixels that read only transparent texels are left alone where leaving them changes
    // nothing.
    const bool trim = shortcuts && W != Write::Additive && ChannelsFillPixel<Format>::value;
    spans.ForEachBlock(
        [&](const RotatedSpan& block)
        {
            if constexpr (kVector && std::is_same_v<Format, SurfaceRotateSimd::Rgb888>)
            {
                if (translation && simd && simd->mTranslationBlock[kSimdFormat] &&
                    simd->mTranslationBlock[kSimdFormat](
                        SurfacePixelAt<Pixel>(target, block.mX, block.mY),
                        target.mPitch / static_cast<int32_t>(sizeof(Pixel)), first(texels, block),
                        stride, RotatedCoverage::At(block.mU, block.mV), block.mCount, block.mRows,
                        spanColor))
                    return;
                if (translation)
                {
                    translation(SurfacePixelAt<Pixel>(target, block.mX, block.mY),
                                target.mPitch / static_cast<int32_t>(sizeof(Pixel)),
                                first(texels, block), stride, block.mU, block.mV, block.mCount,
                                block.mRows, kernelColor);
                    return;
                }
            }
            // The rows of a block share their fractions.
            const bool unturned = du == 0x10000 && dv == 0;
            const RotatedCoverage coverage = RotatedCoverage::At(block.mU, block.mV);
            if constexpr (kVector)
            {
                if (simd && unturned && simd->mTranslationBlock[kSimdFormat] &&
                    target.mPitch % sizeof(Pixel) == 0 &&
                    simd->mTranslationBlock[kSimdFormat](
                        SurfacePixelAt<Pixel>(target, block.mX, block.mY),
                        target.mPitch / static_cast<int32_t>(sizeof(Pixel)), first(texels, block),
                        stride, coverage, block.mCount, block.mRows, spanColor))
                    return;
            }
            RotatedSpan span = block;
            span.mRows = 1;
            for (int32_t r = 0; r < block.mRows; ++r, ++span.mY, span.mV += 0x10000)
                row(span, unturned, coverage);
        },
        trim);
}

} // namespace Vela::SurfaceRotate
