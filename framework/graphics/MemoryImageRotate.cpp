/*
 * Draws a source rectangle at a fractional position and angle by walking the destination spans it
 * covers and weighing the source texels under each pixel. BltRotated does the checks, splits the
 * colour and picks a write mode and a texel reader; RotateWith turns that run-time mode into a
 * template argument; RotateRows then visits the spans and writes the pixels. BltF takes the same
 * path with no rotation.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelMath.h"
#include "framework/graphics/RotatedSpans.h"
#include "framework/graphics/RotatedTexels.h"

#include <cstdint>

namespace Vela
{

namespace
{

// Normal mode: mostly covered pixels are replaced, others mixed with the
// destination by its alpha. The channels are 0..254.
inline uint32_t WriteNormal(uint32_t red, uint32_t green, uint32_t blue, uint32_t coverage,
                            uint32_t d)
{
    // Near-full coverage skips the mix and stores an opaque pixel, whatever the destination held.
    if (coverage > 250)
        return PixelMath::Pack(255, red, green, blue);
    const uint32_t da = d >> 24;
    // What stays transparent is the product of both transparencies. Coverage 128 over alpha 0
    // leaves 128, so the new alpha is 127; over alpha 255 it leaves 0 and the pixel stays opaque.
    const uint32_t left = ((256 - coverage) * (256 - da)) >> 8;
    const uint32_t t = 256 - left;
    // The incoming channel is already weighted by coverage, so dividing by the combined opacity
    // restores its strength: 100 at coverage 128 over a transparent pixel becomes 25600 / 128 =
    // 200. The destination's share is weighted by its own alpha first.
    auto mix = [&](uint32_t channel, int shift) {
        return ((channel << 8) + (256 - coverage) * ((da * PixelMath::Channel(d, shift)) >> 8)) / t;
    };
    return PixelMath::Pack(255 - left, mix(red, 16), mix(green, 8), mix(blue, 0));
}

// Used as a template argument, so the choice is made once per blit and not for each pixel.
enum class RotateWrite
{
    NormalWhite,
    // The colour's channels scale the sums by (channel + 1) / 256, as on surfaces.
    NormalColored,
    AddWhite,
    AddColored
};

// The blit colour taken apart once, with channels in the order red, green, blue. The alpha goes to
// the footprint walk in every mode, while the additive weights and the saturation table serve the
// additive modes.
struct RotateColor
{
    uint32_t mAlpha;
    uint32_t mChannel[3];
    // (alpha x channel) / 255, the additive weights.
    uint32_t mAdd[3];
    const uint8_t* mSaturation;
};

// Base is the index of the source rectangle's first texel and stride the source's width, both in
// texels; width is the destination's row length in pixels.
template <class Texels, RotateWrite Write>
void RotateRows(uint32_t* bits, int32_t width, const Texels& texels, int64_t base, int64_t stride,
                const RotatedSpans& spans, const RotateColor& c)
{
    const int32_t du = spans.Du();
    const int32_t dv = spans.Dv();
    spans.ForEach(
        [&](const RotatedSpan& span)
        {
            uint32_t* row = bits + int64_t{span.mY} * width + span.mX;
            ForEachFootprint<Texels, Write == RotateWrite::NormalColored>(
                texels, base, stride, span.mU, span.mV, span.mCount, du, dv, c.mAlpha,
                [&](int32_t k, const RotatedFootprint& f)
                {
                    // Without this return, a pixel with no source under it would still be
                    // rewritten.
                    if (f.mEmpty)
                        return;
                    // Each channel's sum of weight x channel.
                    const uint32_t red = f.mRedBlue >> 16;
                    // The sums carry 8 fraction bits, so a further shift by 8 gives the plain
                    // channel.
                    const uint32_t green = f.mGreen >> 8;
                    const uint32_t blue = f.Blue();
                    uint32_t& pixel = row[k];
                    // Scaling by channel + 1 makes 255 a factor of 256, which changes nothing. A
                    // red sum of 200 * 256 with colour channel 127 gives (51200 * 128) >> 16 =
                    // 100.
                    if constexpr (Write == RotateWrite::NormalWhite)
                        pixel = WriteNormal(red >> 8, green >> 8, blue >> 8, f.mWeight, pixel);
                    else if constexpr (Write == RotateWrite::NormalColored)
                        pixel = WriteNormal(
                            (red * (c.mChannel[0] + 1)) >> 16, (green * (c.mChannel[1] + 1)) >> 16,
                            ((blue >> 8) * (c.mChannel[2] + 1)) >> 8, f.mWeight, pixel);
                    else if constexpr (Write == RotateWrite::AddWhite)
                        pixel = PixelMath::AddChannels(pixel, red >> 8, green >> 8, blue >> 8,
                                                       c.mSaturation);
                    else
                        pixel = PixelMath::AddChannels(pixel, ((red >> 8) * c.mAdd[0]) >> 8,
                                                       (green * c.mAdd[1]) >> 16,
                                                       (blue * c.mAdd[2]) >> 16, c.mSaturation);
                });
        });
}

// Each case instantiates its own row loop for the given texel reader, so a new write mode needs a
// case here as well as a branch in RotateRows.
template <class Texels>
void RotateWith(RotateWrite write, uint32_t* bits, int32_t width, const Texels& texels,
                int64_t base, int64_t stride, const RotatedSpans& spans, const RotateColor& c)
{
    switch (write)
    {
        case RotateWrite::NormalWhite:
            return RotateRows<Texels, RotateWrite::NormalWhite>(bits, width, texels, base, stride,
                                                                spans, c);
        case RotateWrite::NormalColored:
            return RotateRows<Texels, RotateWrite::NormalColored>(bits, width, texels, base, stride,
                                                                  spans, c);
        case RotateWrite::AddWhite:
            return RotateRows<Texels, RotateWrite::AddWhite>(bits, width, texels, base, stride,
                                                             spans, c);
        case RotateWrite::AddColored:
            return RotateRows<Texels, RotateWrite::AddColored>(bits, width, texels, base, stride,
                                                               spans, c);
    }
}

} // namespace

void MemoryImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                       const Color& color, int32_t drawMode)
{
    BltRotated(image, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                             const Color& color, int32_t drawMode, double angle, float centerX,
                             float centerY)
{
    FRect box;
    // Bounds come first, so a draw wholly outside the clip ends before the source is examined.
    if (!RotatedBltBounds(x, y, srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight), angle,
                          centerX, centerY, box))
        return;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    // The source rectangle must lie inside the source.
    if (ImageClipping::InsideImage(srcRect, source->mWidth, source->mHeight) != srcRect)
        return;
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    const bool palettized = source->IsPalettized();
    // A palettized source is read through its table and indices, so it is not asked for 32-bit
    // pixels, which Palettize frees.
    const uint32_t* sourceBits = palettized ? nullptr : source->GetBits();
    if (!palettized && !sourceBits)
        return;

    // Another draw mode writes no pixels, but the change is still noted at the end.
    if (drawMode == DrawMode_Normal || drawMode == DrawMode_Additive)
    {
        const bool white = color == Color::White;
        const uint32_t packed = color.ToInt();
        RotateColor c;
        c.mAlpha = packed >> 24;
        for (int i = 0; i < 3; ++i)
        {
            c.mChannel[i] = PixelMath::Channel(packed, 16 - 8 * i);
            // Colour alpha is folded into the additive weight here: alpha 128 with channel 255
            // gives 128.
            c.mAdd[i] = c.mAlpha * c.mChannel[i] / 255;
        }
        c.mSaturation = GetSaturationTable();
        const RotateWrite write =
            drawMode == DrawMode_Normal
                ? (white ? RotateWrite::NormalWhite : RotateWrite::NormalColored)
                : (white ? RotateWrite::AddWhite : RotateWrite::AddColored);
        const RotatedSpans spans(box, x, y, srcRect, angle, centerX, centerY);
        const int64_t stride = source->mWidth;
        // Computed in 64 bits, since row times width can exceed 32 bits in a large image.
        const int64_t base = int64_t{srcRect.mY} * stride + srcRect.mX;
        // The reader's type is fixed here, so the row loop does not test for a palette at each
        // texel.
        if (palettized)
            RotateWith(write, bits, mWidth,
                       PaletteTexels{source->mColorTable, source->mColorIndices}, base, stride,
                       spans, c);
        else
            RotateWith(write, bits, mWidth, DirectTexels{sourceBits}, base, stride, spans, c);
    }
    NoteBitsChanged();
}

} // namespace Vela
