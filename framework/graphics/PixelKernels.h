#pragma once

#include "platform/window/ChangeScan.h"

#include <cstdint>

namespace Vela
{

// The colour argument of a row kernel, split into what the formulas use.
struct KernelColor
{
    int32_t mRed = 255;
    int32_t mGreen = 255;
    int32_t mBlue = 255;
    int32_t mAlpha = 255;
    // (alpha x channel) / 255, the additive weights.
    int32_t mAddRed = 255;
    int32_t mAddGreen = 255;
    int32_t mAddBlue = 255;
    // t[i] = min(i, 255) for i < 512.
    const uint8_t* mSaturation = nullptr;

    static KernelColor FromPacked(uint32_t packed, const uint8_t* saturation);
};

// One combine function per blit variant; the blit picks one per call.
enum BlitKernel
{
    // Normal mode, white: the destination-alpha-aware blend-over rule.
    BlitKernel_BlendOver,
    // Normal mode, coloured: blend-over with the colour's alpha and channels.
    BlitKernel_BlendOverColored,
    // Normal mode, white, partially transparent source onto an opaque destination.
    BlitKernel_BlendOntoOpaque,
    // Normal mode, white, opaque source onto an opaque destination: a copy.
    BlitKernel_Copy,
    // Normal mode, white, any source onto an opaque destination: alpha 255
    // copied, alpha 0 left, others blended onto the opaque pixel.
    BlitKernel_OverOpaque,
    // Additive mode: white or coloured, source with or without partial alpha.
    BlitKernel_AddWhite,
    BlitKernel_AddWhiteAlpha,
    BlitKernel_AddColored,
    BlitKernel_AddColoredAlpha,
    BlitKernel_Count
};

// Rows of a display surface of 32 bits with red, green and blue in bits 16-23,
// 8-15 and 0-7. Sources are the premultiplied display words of a cache, alpha
// on top, except in the volatile row. Each pixel is classed by its own word,
// which draws what walking the run bytes of the cache draws.
enum SurfaceRowKernel
{
    // White: alpha 0 leaves the pixel, others give D x (256 - A) >> 8 + p.
    SurfaceRow_Over,
    // Modulated by the colour's weights, the destination by 256 - A x alpha / 255.
    SurfaceRow_OverColored,
    // Words with an alpha above 0 written as they are.
    SurfaceRow_CopyKeyed,
    // Saturating adds of the colour bits, white and modulated; words without
    // colour bits leave the pixel.
    SurfaceRow_Add,
    SurfaceRow_AddColored,
    // Plain 0xAARRGGBB pixels blended by their own alpha.
    SurfaceRow_Volatile,
    SurfaceRow_Count
};

// Fills of a whole row of such a surface with a value worked out per call.
enum SurfaceFillKernel
{
    // D x weight >> 8 per channel plus the value.
    SurfaceFill_Blend,
    // The value's channels added, saturating.
    SurfaceFill_Add,
    SurfaceFill_Count
};

// Rotations by nothing (translations by fractions of a pixel) onto such a surface, the normal
// writes: each pixel the 2 x 2 texels from its own on, weighed by one coverage for the row.
enum TranslationKernel
{
    TranslationKernel_Over,
    // The weights also scaled by the colour's alpha, the sums by (channel + 1) / 256.
    TranslationKernel_OverColored,
    TranslationKernel_Count
};

// Rows of a display surface of 16 bits, red on top and blue at the bottom,
// green in bits 5 up: 5-6-5 and 5-5-5. Sources are the cache's words, the
// premultiplied pixel in the low 16 bits and the alpha on top; each pixel is
// classed by its own word, as for the 32-bit rows.
enum Surface16Layout
{
    Surface16_565,
    Surface16_555,
    Surface16_LayoutCount
};
enum Surface16Kernel
{
    // White: alpha 0 leaves the pixel, 255 writes the word, others give
    // D x (256 - A) >> 8 per channel plus the word, carries wrapped to 16 bits.
    Surface16_Over,
    // Coloured: alpha 255 under an opaque colour gives S x weight >> 8 per
    // channel, others (D x (256 - A x alpha / 255) + S x weight) >> 8.
    Surface16_OverColored,
    // Additive: a word whose low 24 bits are 0 leaves the destination; others give each channel
    // D + S, or D + (S x weight >> 8) coloured, saturated at the channel's largest value.
    Surface16_Add,
    Surface16_AddColored,
    Surface16_Count
};
// The green bits of a 16-bit layout.
constexpr int Surface16GreenBits(Surface16Layout layout)
{
    return layout == Surface16_565 ? 6 : 5;
}

using Surface16RowFn = void (*)(uint16_t* dest, const uint32_t* src, int32_t count,
                                const KernelColor& color);
// The translucent fill: the value plus each channel (D x keep + mask) >> 8,
// wrapped to 16 bits.
using Surface16FillFn = void (*)(uint16_t* dest, int32_t count, uint32_t value, uint32_t keep);

// Combines count source pixels into count destination pixels.
using BlitRowFn = void (*)(uint32_t* dest, const uint32_t* src, int32_t count,
                           const KernelColor& color);
// Blends a translucent packed colour (alpha 1..254) over count pixels.
using FillRowFn = void (*)(uint32_t* dest, int32_t count, uint32_t color);
using SurfaceFillRowFn = void (*)(uint32_t* dest, int32_t count, uint32_t value, uint32_t weight);
// A row kernel over a width x height block: destination rows destPitch
// words apart, source rows srcPitch words apart. One call draws a whole
// sprite, without a call per row.
using BlitRectFn = void (*)(uint32_t* dest, int64_t destPitch, const uint32_t* src,
                            int64_t srcPitch, int32_t width, int32_t height,
                            const KernelColor& color);
// rows rows of count pixels sampled at the fractions u and v (0..65535) of a texel: pixel i
// from texels i and i + 1 and those stride words on, as the per-pixel rotation draws it; each
// next row destPitch words and one texel row further.
using TranslationRectFn = void (*)(uint32_t* dest, int64_t destPitch, const uint32_t* texels,
                                   int64_t stride, int32_t u, int32_t v, int32_t count,
                                   int32_t rows, const KernelColor& color);
// Writes count words made from count pixels.
using ConvertRowFn = void (*)(uint32_t* dest, const uint32_t* src, int32_t count);
// The smooth stretch's rows keep four accumulators a pixel, in the order
// blue, green, red, alpha. Growing across, cell i takes leftWeights[i] x the
// texel row[columns[i]] plus rightWeights[i] x its right neighbour, which is
// read only where that weight is not 0; the row holds texels texels, and
// nothing past them is read. Weights are below 2^15.
using SmoothColumnsFn = void (*)(uint32_t* cells, const uint32_t* row, int32_t texels,
                                 const int32_t* columns, const uint32_t* leftWeights,
                                 const uint32_t* rightWeights, int32_t count);
// count pixels whose bytes are min((weightA x a + weightB x b) >> 16, 255)
// of their four accumulators, in 32-bit arithmetic.
using SmoothMixFn = void (*)(uint32_t* values, const uint32_t* a, uint32_t weightA,
                             const uint32_t* b, uint32_t weightB, int32_t count);

struct PixelKernelTable
{
    BlitRowFn mBlit[BlitKernel_Count];
    BlitRectFn mBlitRect[BlitKernel_Count];
    FillRowFn mFillBlend;
    BlitRowFn mSurface[SurfaceRow_Count];
    BlitRectFn mSurfaceRect[SurfaceRow_Count];
    SurfaceFillRowFn mSurfaceFill[SurfaceFill_Count];
    TranslationRectFn mTranslation[TranslationKernel_Count];
    // The premultiplied display words of 0xAARRGGBB pixels for the 32-bit
    // layout: each channel x (alpha + 1) >> 8, the alpha kept on top.
    ConvertRowFn mSurfaceWords;
    // The smooth stretch: its horizontal pass when growing, its vertical
    // mix with the values packed, and the same mix put out as the display
    // words of those values as a picture over a transparent one gives them
    // (PixelMath::OverClear).
    SmoothColumnsFn mSmoothColumns;
    SmoothMixFn mSmoothMix;
    SmoothMixFn mSmoothMixWords;
    // The comparison of a frame's rows with those last shown, for the present's change finder,
    // and the row stretches and widening that write what changed.
    Platform::ChangeScan mChangeScan;
    // The rows of the 16-bit layouts, by layout.
    Surface16RowFn mSurface16[Surface16_LayoutCount][Surface16_Count];
    Surface16FillFn mSurface16Fill[Surface16_LayoutCount];
    // The instruction set, as benchmarks and reports name it.
    const char* mName;
};

// Puts a row kernel and the rectangle kernel made of it into one slot.
template <class Kernels, BlitRowFn Row>
void SetRowKernel(BlitRowFn* rows, BlitRectFn* rects, int slot)
{
    rows[slot] = Row;
    rects[slot] = &Kernels::template Rect<Row>;
}

// The 16-bit rows of one layout, Kernels::Surface16...<GreenBits>.
template <class Kernels, Surface16Layout Layout> void SetSurface16Kernels(PixelKernelTable& kernels)
{
    constexpr int kGreenBits = Surface16GreenBits(Layout);
    kernels.mSurface16[Layout][Surface16_Over] = &Kernels::template Surface16OverRow<kGreenBits>;
    kernels.mSurface16[Layout][Surface16_OverColored] =
        &Kernels::template Surface16OverColoredRow<kGreenBits>;
    kernels.mSurface16[Layout][Surface16_Add] =
        &Kernels::template Surface16AddRow<kGreenBits, false>;
    kernels.mSurface16[Layout][Surface16_AddColored] =
        &Kernels::template Surface16AddRow<kGreenBits, true>;
    kernels.mSurface16Fill[Layout] = &Kernels::template Surface16FillBlendRow<kGreenBits>;
}

// The table of a set of kernels that names each slot's function as a static
// member; Kernels::Rect<Row> is the rectangle kernel of each row kernel.
template <class Kernels> PixelKernelTable MakePixelKernelTable()
{
    PixelKernelTable kernels{};
    BlitRowFn* const blit = kernels.mBlit;
    BlitRectFn* const blitRect = kernels.mBlitRect;
    SetRowKernel<Kernels, Kernels::BlendOverRow>(blit, blitRect, BlitKernel_BlendOver);
    SetRowKernel<Kernels, Kernels::BlendOverColoredRow>(blit, blitRect,
                                                        BlitKernel_BlendOverColored);
    SetRowKernel<Kernels, Kernels::BlendOntoOpaqueRow>(blit, blitRect, BlitKernel_BlendOntoOpaque);
    SetRowKernel<Kernels, Kernels::CopyRow>(blit, blitRect, BlitKernel_Copy);
    SetRowKernel<Kernels, Kernels::OverOpaqueRow>(blit, blitRect, BlitKernel_OverOpaque);
    SetRowKernel<Kernels, Kernels::AddWhiteRow>(blit, blitRect, BlitKernel_AddWhite);
    SetRowKernel<Kernels, Kernels::AddWhiteAlphaRow>(blit, blitRect, BlitKernel_AddWhiteAlpha);
    SetRowKernel<Kernels, Kernels::AddColoredRow>(blit, blitRect, BlitKernel_AddColored);
    SetRowKernel<Kernels, Kernels::AddColoredAlphaRow>(blit, blitRect, BlitKernel_AddColoredAlpha);
    kernels.mFillBlend = Kernels::FillBlendRow;
    BlitRowFn* const surface = kernels.mSurface;
    BlitRectFn* const surfaceRect = kernels.mSurfaceRect;
    SetRowKernel<Kernels, Kernels::SurfaceOverRow>(surface, surfaceRect, SurfaceRow_Over);
    SetRowKernel<Kernels, Kernels::SurfaceOverColoredRow>(surface, surfaceRect,
                                                          SurfaceRow_OverColored);
    SetRowKernel<Kernels, Kernels::SurfaceCopyKeyedRow>(surface, surfaceRect, SurfaceRow_CopyKeyed);
    SetRowKernel<Kernels, Kernels::SurfaceAddRow>(surface, surfaceRect, SurfaceRow_Add);
    SetRowKernel<Kernels, Kernels::SurfaceAddColoredRow>(surface, surfaceRect,
                                                         SurfaceRow_AddColored);
    SetRowKernel<Kernels, Kernels::SurfaceVolatileRow>(surface, surfaceRect, SurfaceRow_Volatile);
    kernels.mSurfaceFill[SurfaceFill_Blend] = Kernels::SurfaceFillBlendRow;
    kernels.mSurfaceFill[SurfaceFill_Add] = Kernels::SurfaceFillAddRow;
    kernels.mTranslation[TranslationKernel_Over] = Kernels::template TranslationRect<false>;
    kernels.mTranslation[TranslationKernel_OverColored] = Kernels::template TranslationRect<true>;
    kernels.mSurfaceWords = Kernels::SurfaceWordsRow;
    kernels.mSmoothColumns = Kernels::SmoothColumnsRow;
    kernels.mSmoothMix = Kernels::SmoothMixRow;
    kernels.mSmoothMixWords = Kernels::SmoothMixWordsRow;
    kernels.mChangeScan = {&Kernels::FindDifferRow, &Kernels::FindLastDifferRow,
                           &Kernels::StretchRow, &Kernels::WidenRow565, &Kernels::StretchRow565};
    SetSurface16Kernels<Kernels, Surface16_565>(kernels);
    SetSurface16Kernels<Kernels, Surface16_555>(kernels);
    kernels.mName = Kernels::kName;
    return kernels;
}

// The reference kernels, one pixel at a time exactly as the formulas read.
const PixelKernelTable& ScalarPixelKernels();
// The kernels of one instruction set, with results identical to the
// reference; null where the build or the processor lacks the set.
const PixelKernelTable* Sse2PixelKernels();
const PixelKernelTable* Avx2PixelKernels();
// The fastest of the above that the processor runs, else the reference;
// chosen once.
const PixelKernelTable& FastPixelKernels();

} // namespace Vela
