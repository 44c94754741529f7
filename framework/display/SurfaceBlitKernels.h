/*
 * Writes a source rectangle to the destination by copying, keying or alpha blending, with one
 * template for each case. The kernels share one parameter list, so a caller can pick one from a
 * table and call it without knowing which it got. Volatile, Copy and CopyKeyed visit the rectangle
 * row by row; Runs and RunsColored receive stretches of pixels and choose the work for a stretch
 * from its first word. Blending is done on channels in their masked position, without shifting
 * them down. The kernels do not clip the rectangle themselves.
 */
#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfaceFetch.h"
#include "framework/display/SurfaceRuns.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Normal-mode blits onto a locked surface. Format is a pixel layout, Fetch
// reads source words (direct or palettized); Mirror writes each row from
// right to left. Source words are the premultiplied display-format cache
// except in the volatile kernel, which reads plain 0xAARRGGBB pixels.
namespace Vela::SurfaceBlit
{

// Calls op with a destination reference and the fetched source word, left to right and top to
// bottom. An empty or negative size makes no calls.
template <class Format, class Fetch, class PixelOp>
inline void ForEachPixel(const SurfaceTarget& target, const SurfaceSource& source, int32_t x,
                         int32_t y, const Rect& srcRect, PixelOp op)
{
    using Pixel = typename Format::Pixel;
    const Fetch fetch(source);
    for (int32_t j = 0; j < srcRect.mHeight; ++j)
    {
        Pixel* dest = SurfacePixelAt<Pixel>(target, x, y + j);
        // Widened before multiplying, so a large image cannot overflow the index. With a source
        // width of 64, mX 3, mY 2 and j 1 the row starts at word 195.
        const int64_t base = static_cast<int64_t>(srcRect.mY + j) * source.mWidth + srcRect.mX;
        for (int32_t i = 0; i < srcRect.mWidth; ++i)
            op(dest[i], fetch(base + i));
    }
}

// Plain 0xAARRGGBB pixels blended with their own alpha, without any cache.
template <class Format, class Fetch>
void Volatile(const SurfaceTarget& target, const SurfaceChannels& channels,
              const SurfaceSource& source, int32_t x, int32_t y, const Rect& srcRect,
              const SurfaceColor&)
{
    using Pixel = typename Format::Pixel;
    const Format format(target, channels);
    ForEachPixel<Format, Fetch>(target, source, x, y, srcRect,
                                [&](Pixel& d, uint32_t p)
                                {
                                    const uint32_t alpha = p >> 24;
                                    // Weights are out of 256: alpha 0 keeps the destination whole,
                                    // alpha 255 still keeps 1/256 of it.
                                    const uint32_t keep = 256 - alpha;
                                    uint32_t result = 0;
                                    for (int c = 0; c < 3; ++c)
                                    {
                                        const uint32_t m = format.Mask(c);
                                        const uint32_t q = (p >> (16 - 8 * c)) & 0xff;
                                        // Multiplying by the mask scales the 8-bit value to the
                                        // channel's width and position at once. A 16-bit mask
                                        // leaves room for the full product in 32 bits; an 8-bit
                                        // red at bit 16 would overflow, so there the shift comes
                                        // before the multiplication.
                                        const uint32_t added = sizeof(Pixel) == 2
                                                                   ? (q * alpha * m) >> 8
                                                                   : ((q * alpha) >> 8) * m;
                                        // Half the mask is added for rounding, and the final mask
                                        // removes fraction bits that fall into the channel below.
                                        // Blue 200 at alpha 128 over 100 in an 8-bit channel:
                                        // (12800 + 25500 + 127) >> 8 = 150.
                                        result += (((d & m) * keep + added + (m >> 1)) >> 8) & m;
                                    }
                                    d = static_cast<Pixel>(result);
                                });
}

// Opaque source: every cached word written as it is.
template <class Format, class Fetch>
void Copy(const SurfaceTarget& target, const SurfaceChannels&, const SurfaceSource& source,
          int32_t x, int32_t y, const Rect& srcRect, const SurfaceColor&)
{
    using Pixel = typename Format::Pixel;
    // Whole rows can be copied when a source word has the size of a pixel and needs no palette
    // lookup.
    if constexpr (sizeof(Pixel) == 4 && std::is_same_v<Fetch, DirectSourceWords>)
    {
        for (int32_t j = 0; j < srcRect.mHeight; ++j)
            std::memcpy(SurfacePixelAt<Pixel>(target, x, y + j),
                        source.mWords + static_cast<int64_t>(srcRect.mY + j) * source.mWidth +
                            srcRect.mX,
                        static_cast<size_t>(srcRect.mWidth) * sizeof(Pixel));
    }
    else
    {
        // For 16-bit pixels the cast keeps the low half of the word and drops the alpha byte.
        ForEachPixel<Format, Fetch>(target, source, x, y, srcRect,
                                    [](Pixel& d, uint32_t p) { d = static_cast<Pixel>(p); });
    }
}

// Opaque source with transparent pixels: those leave the destination alone.
template <class Format, class Fetch>
void CopyKeyed(const SurfaceTarget& target, const SurfaceChannels&, const SurfaceSource& source,
               int32_t x, int32_t y, const Rect& srcRect, const SurfaceColor&)
{
    using Pixel = typename Format::Pixel;
    ForEachPixel<Format, Fetch>(target, source, x, y, srcRect,
                                [](Pixel& d, uint32_t p)
                                {
                                    // Nonzero alpha of any size counts as opaque here, so this
                                    // suits sources without partial alpha.
                                    if (p >> 24)
                                        d = static_cast<Pixel>(p);
                                });
}

// White: opaque runs copied, transparent runs skipped, partial runs blended
// with each pixel's own alpha over the premultiplied word.
template <class Format, class Fetch, bool Mirror>
void Runs(const SurfaceTarget& target, const SurfaceChannels& channels, const SurfaceSource& source,
          int32_t x, int32_t y, const Rect& srcRect, const SurfaceColor&)
{
    using Pixel = typename Format::Pixel;
    constexpr int32_t kStep = Mirror ? -1 : 1;
    const Format format(target, channels);
    const Fetch fetch(source);
    ForEachVisibleRun<Pixel, Mirror>(
        target, source, x, y, srcRect,
        [&](Pixel* dest, int64_t index, int32_t length)
        {
            // The first word classifies the run, so a run must not mix transparent, opaque and
            // partly transparent pixels.
            const uint32_t alpha = fetch(index) >> 24;
            if (alpha == 0)
                return;
            if (alpha == 255)
            {
                // A block copy cannot reverse the pixels, so mirrored runs take the loop, as do
                // 16-bit pixels and palettized sources.
                if constexpr (!Mirror && sizeof(Pixel) == 4 &&
                              std::is_same_v<Fetch, DirectSourceWords>)
                    std::memcpy(dest, fetch.mWords + index,
                                static_cast<size_t>(length) * sizeof(Pixel));
                else
                    for (int32_t k = 0; k < length; ++k)
                        dest[k * kStep] = static_cast<Pixel>(fetch(index + k));
                return;
            }
            for (int32_t k = 0; k < length; ++k)
            {
                const uint32_t p = fetch(index + k);
                // Read again for each pixel, since alpha may vary within a partial run.
                const uint32_t keep = 256 - (p >> 24);
                const uint32_t d = dest[k * kStep];
                uint32_t result = 0;
                for (int c = 0; c < 3; ++c)
                {
                    const uint32_t m = format.Mask(c);
                    result += (((d & m) * keep) >> 8) & m;
                }
                // The source is already multiplied by its alpha, so it is added unweighted.
                // Nothing masks this sum: it stays in its channel because a premultiplied value is
                // no larger than its alpha. At alpha 128 an 8-bit destination of 255 shrinks to
                // 127, and 127 + 128 is still 255.
                dest[k * kStep] = static_cast<Pixel>(result + p);
            }
        });
}

// Other colours: channels modulated by (c x a) / 255, the weight of the
// destination by the source alpha times the colour alpha.
template <class Format, class Fetch, bool Mirror>
void RunsColored(const SurfaceTarget& target, const SurfaceChannels& channels,
                 const SurfaceSource& source, int32_t x, int32_t y, const Rect& srcRect,
                 const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    constexpr int32_t kStep = Mirror ? -1 : 1;
    const Format format(target, channels);
    const Fetch fetch(source);
    const uint32_t colorAlpha = color.mAlpha;
    ForEachVisibleRun<Pixel, Mirror>(
        target, source, x, y, srcRect,
        [&](Pixel* dest, int64_t index, int32_t length)
        {
            const uint32_t alpha = fetch(index) >> 24;
            if (alpha == 0)
                return;
            // With both alphas at 255 the destination has no share in the result, so it is not
            // read.
            if (alpha == 255 && colorAlpha == 255)
            {
                for (int32_t k = 0; k < length; ++k)
                {
                    const uint32_t p = fetch(index + k);
                    uint32_t result = 0;
                    for (int c = 0; c < 3; ++c)
                    {
                        const uint32_t m = format.Mask(c);
                        // Masking after the shift stops the fraction of one channel from leaking
                        // into the next lower one.
                        result += (((p & m) * color.mWeighted[c]) >> 8) & m;
                    }
                    dest[k * kStep] = static_cast<Pixel>(result);
                }
                return;
            }
            for (int32_t k = 0; k < length; ++k)
            {
                const uint32_t p = fetch(index + k);
                // Source alpha 128 with colour alpha 128 gives 64, so the destination keeps 192 of
                // 256.
                const uint32_t keep = 256 - ((p >> 24) * colorAlpha) / 255;
                const uint32_t d = dest[k * kStep];
                uint32_t result = 0;
                for (int c = 0; c < 3; ++c)
                {
                    const uint32_t m = format.Mask(c);
                    // The colour's alpha is already in mWeighted and the source's alpha in p, so
                    // neither is applied again. Source 100, weight 128, destination 100 and keep
                    // 192 give (19200 + 12800) >> 8 = 125.
                    result += (((d & m) * keep + (p & m) * color.mWeighted[c]) >> 8) & m;
                }
                dest[k * kStep] = static_cast<Pixel>(result);
            }
        });
}

} // namespace Vela::SurfaceBlit
