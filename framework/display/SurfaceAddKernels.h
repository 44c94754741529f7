/*
 * Adds a source rectangle to the destination, with each channel's sum held at its maximum. A
 * shared walker takes the source run by run, drops the empty runs and hands destination and source
 * words to a small operation. White and Colored differ in that operation: the first adds the
 * cached word unchanged, the second scales it by the colour's weights. Neither clips the rectangle
 * itself.
 */
#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfaceFetch.h"
#include "framework/display/SurfaceRuns.h"
#include "framework/display/SurfaceSaturation.h"

#include <cstdint>

// Additive blits onto a locked surface from the premultiplied display-format
// cache, walked in the runs of the additive run bytes: runs with nothing to
// add are skipped, every other pixel saturates per channel through the
// display's tables.
namespace Vela::SurfaceAdd
{

template <class Format, class Fetch, bool Mirror, class PixelOp>
inline void ForEachAddedPixel(const SurfaceTarget& target, const SurfaceSource& source, int32_t x,
                              int32_t y, const Rect& srcRect, const Fetch& fetch, PixelOp op)
{
    using Pixel = typename Format::Pixel;
    constexpr int32_t kStep = Mirror ? -1 : 1;
    ForEachSourceRun<Pixel, Mirror>(target, source, x, y, srcRect,
                                    [&](Pixel* dest, int64_t index, int32_t length)
                                    {
                                        // The first word stands for the whole run: if its colour
                                        // bits are zero, no pixel of the run is written. The top
                                        // byte is masked off because alpha adds no light here.
                                        if ((fetch(index) & 0xffffff) == 0)
                                            return;
                                        for (int32_t k = 0; k < length; ++k)
                                        {
                                            // The source index moves forwards even when mirrored;
                                            // the third pixel of a mirrored run then goes to
                                            // dest[-2].
                                            Pixel& d = dest[k * kStep];
                                            d = static_cast<Pixel>(op(d, fetch(index + k)));
                                        }
                                    });
}

template <class Format, class Fetch, bool Mirror>
void White(const SurfaceTarget& target, const SurfaceChannels& channels,
           const SurfaceSource& source, int32_t x, int32_t y, const Rect& srcRect,
           const SurfaceColor&)
{
    const Format format(target, channels);
    ForEachAddedPixel<Format, Fetch, Mirror>(target, source, x, y, srcRect, Fetch(source),
                                             [&](uint32_t d, uint32_t p)
                                             {
                                                 // Both values are added in place, then shifted down
                                                 // to a table index. In a five-bit channel 20 + 15
                                                 // gives 35, which the table turns into 31.
                                                 return SurfaceSaturation::Channels(
                                                     format, [&](int, uint32_t m, int32_t s)
                                                     { return ((d & m) + (p & m)) >> s; });
                                             });
}

template <class Format, class Fetch, bool Mirror>
void Colored(const SurfaceTarget& target, const SurfaceChannels& channels,
             const SurfaceSource& source, int32_t x, int32_t y, const Rect& srcRect,
             const SurfaceColor& color)
{
    const Format format(target, channels);
    ForEachAddedPixel<Format, Fetch, Mirror>(
        target, source, x, y, srcRect, Fetch(source),
        [&](uint32_t d, uint32_t p)
        {
            return SurfaceSaturation::Channels(format,
                                               [&](int c, uint32_t m, int32_t s)
                                               {
                                                   // The weight already contains the colour's alpha.
                                                   // Shifting by 8 divides by 256, so weight 255 turns
                                                   // 200 into 199; the scaled value cannot exceed the
                                                   // channel's maximum, which keeps the sum inside the
                                                   // table.
                                                   const uint32_t added =
                                                       (((p & m) >> s) * color.mWeighted[c]) >> 8;
                                                   return added + ((d & m) >> s);
                                               });
        });
}

} // namespace Vela::SurfaceAdd
