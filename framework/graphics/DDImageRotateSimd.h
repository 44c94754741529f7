#pragma once

#include "framework/display/FixedPixelFormat.h"
#include "framework/graphics/RotatedTexels.h"

#include <cstdint>
#include <type_traits>

// Vector forms of the rotated blit's normal writes onto 32-bit, 565 and 555
// surfaces from plain (not palettized) texels, with results identical to
// the scalar kernels. Each draws the pixels of a span in groups and returns
// how many it drew from the start; the caller draws the rest.
namespace Vela::SurfaceRotateSimd
{

using Rgb888 = FixedPixelFormat<uint32_t, 0xFF0000, 0xFF00, 0xFF>;
using Rgb565 = FixedPixelFormat<uint16_t, 0xF800, 0x7E0, 0x1F>;
using Rgb555 = FixedPixelFormat<uint16_t, 0x7C00, 0x3E0, 0x1F>;

// The index of a layout in the tables below; -1 for layouts drawn by the scalar kernels.
template <class Format> constexpr int FormatIndex()
{
    if constexpr (std::is_same_v<Format, Rgb888>)
        return 0;
    else if constexpr (std::is_same_v<Format, Rgb565>)
        return 1;
    else if constexpr (std::is_same_v<Format, Rgb555>)
        return 2;
    else
        return -1;
}

// The colour of a normal write: alpha weighs the texels, channels scale the
// sums by (channel + 1) / 256. White draws without either.
struct SpanColor
{
    bool mWhite;
    uint32_t mAlpha;
    uint32_t mChannel[3];
};

// A span moving one whole texel per pixel: texels points at the footprint
// of its first pixel, whose coverage holds for all of them.
using TranslationSpanFn = int32_t (*)(void* dest, const uint32_t* texels, int64_t stride,
                                      const RotatedCoverage& coverage, int32_t count,
                                      const SpanColor& color);
// Any other span: texels points at the source rectangle's corner; (u, v) is
// the first pixel's position, (du, dv) the step.
using GeneralSpanFn = int32_t (*)(void* dest, const uint32_t* texels, int64_t stride, int32_t u,
                                  int32_t v, int32_t du, int32_t dv, int32_t count,
                                  const SpanColor& color);

// A block of such spans, each next row destPitch pixels and one texel row further; false when
// the block is left to the span kernel, row by row.
using TranslationBlockFn = bool (*)(void* dest, int64_t destPitch, const uint32_t* texels,
                                    int64_t stride, const RotatedCoverage& coverage,
                                    int32_t count, int32_t rows, const SpanColor& color);

struct Kernels
{
    // Null for a layout whose unturned spans are drawn elsewhere.
    TranslationSpanFn mTranslation[3];
    GeneralSpanFn mGeneral[3];
    TranslationBlockFn mTranslationBlock[3];
};

// The kernels for this processor; null when it has no vector unit they use.
const Kernels* FastKernels();

} // namespace Vela::SurfaceRotateSimd
