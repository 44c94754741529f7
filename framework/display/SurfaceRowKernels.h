#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfaceFetch.h"
#include "framework/display/SurfaceFillKernels.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceSource.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/VisibleSpans.h"

#include <algorithm>

#include <cstdint>
#include <type_traits>

// Fills and blits of the 32-bit layout with red, green and blue in bits 16, 8
// and 0, through the row kernels of the processor (PixelKernels.h). They draw
// what the per-layout templates draw; one row kernel call per row, whatever
// the runs of the source.
namespace Vela::SurfaceRows
{

inline KernelColor RowColor(const SurfaceColor& color)
{
    KernelColor kernelColor;
    kernelColor.mRed = static_cast<int32_t>(color.mChannel[0]);
    kernelColor.mGreen = static_cast<int32_t>(color.mChannel[1]);
    kernelColor.mBlue = static_cast<int32_t>(color.mChannel[2]);
    kernelColor.mAlpha = static_cast<int32_t>(color.mAlpha);
    kernelColor.mAddRed = static_cast<int32_t>(color.mWeighted[0]);
    kernelColor.mAddGreen = static_cast<int32_t>(color.mWeighted[1]);
    kernelColor.mAddBlue = static_cast<int32_t>(color.mWeighted[2]);
    return kernelColor;
}

// Runs the rectangle kernel of one row kernel over a direct source, read in place.
inline void InPlace(SurfaceRowKernel kernel, const SurfaceTarget& target,
                    const SurfaceSource& source, int32_t x, int32_t y, const Rect& srcRect,
                    const SurfaceColor& color)
{
    // The pitch holds whole pixels (see FindSurfaceKernels).
    FastPixelKernels().mSurfaceRect[kernel](
        SurfacePixelAt<uint32_t>(target, x, y),
        target.mPitch / static_cast<int32_t>(sizeof(uint32_t)),
        source.mWords + static_cast<int64_t>(srcRect.mY) * source.mWidth + srcRect.mX,
        source.mWidth, srcRect.mWidth, srcRect.mHeight, RowColor(color));
}

// Calls op(j, begin, end) for each stretch of source columns [begin, end) of
// row j of the rectangle inside the source's visible spans.
template <class StretchOp>
inline void ForEachVisibleStretch(const SurfaceSource& source, const Rect& srcRect, StretchOp op)
{
    const VisibleSpans& spans = *source.mSpans;
    const int32_t left = srcRect.mX;
    const int32_t right = srcRect.mX + srcRect.mWidth;
    for (int32_t j = 0; j < srcRect.mHeight; ++j)
    {
        const int32_t* last = nullptr;
        const int32_t* span = spans.RowFrom(srcRect.mY + j, left, &last);
        for (; span != last && span[0] < right; span += 2)
        {
            const int32_t begin = std::max(span[0], left);
            const int32_t end = std::min(span[1], right);
            if (begin < end)
                op(j, begin, end);
        }
    }
}

// The same inside the source's visible spans only, for a kernel that leaves the
// destination alone under transparent words.
inline void InSpans(SurfaceRowKernel kernel, const SurfaceTarget& target,
                    const SurfaceSource& source, int32_t x, int32_t y, const Rect& srcRect,
                    const SurfaceColor& color)
{
    const BlitRowFn row = FastPixelKernels().mSurface[kernel];
    const KernelColor kernelColor = RowColor(color);
    ForEachVisibleStretch(
        source, srcRect,
        [&](int32_t j, int32_t begin, int32_t end)
        {
            uint32_t* dest = SurfacePixelAt<uint32_t>(target, x, y + j);
            const uint32_t* words =
                source.mWords + static_cast<int64_t>(srcRect.mY + j) * source.mWidth;
            row(dest + (begin - srcRect.mX), words + begin, end - begin, kernelColor);
        });
}

// Calls row(dest, words, count) for count source words from base on, gathered a
// stretch at a time into a buffer in the order the destination row from dest on
// takes them: palettized words looked up, mirrored rows reversed.
template <typename Pixel, bool Mirror, class Fetch, class RowOp>
void GatherRun(Pixel* dest, const Fetch& fetch, int64_t base, int32_t count, RowOp& row)
{
    constexpr int32_t kStretch = 256;
    uint32_t gathered[kStretch];
    for (int32_t start = 0; start < count; start += kStretch)
    {
        const int32_t length = std::min(count - start, kStretch);
        // Source pixel i lands on destination column count - 1 - i when mirrored.
        const int32_t destStart = Mirror ? count - start - length : start;
        for (int32_t k = 0; k < length; ++k)
            gathered[k] = fetch(base + (Mirror ? start + length - 1 - k : start + k));
        row(dest + destStart, gathered, length);
    }
}

// GatherRun over every row of the blit.
template <typename Pixel, class Fetch, bool Mirror, class RowOp>
void Gathered(const SurfaceTarget& target, const SurfaceSource& source, int32_t x, int32_t y,
              const Rect& srcRect, RowOp row)
{
    const int64_t sourceBase = static_cast<int64_t>(srcRect.mY) * source.mWidth + srcRect.mX;
    const Fetch fetch(source);
    for (int32_t j = 0; j < srcRect.mHeight; ++j)
        GatherRun<Pixel, Mirror>(SurfacePixelAt<Pixel>(target, x, y + j), fetch,
                                 sourceBase + static_cast<int64_t>(j) * source.mWidth,
                                 srcRect.mWidth, row);
}

// The narrowest blit that walks its source's visible spans. Narrower ones take whole rows,
// which pass transparent pixels a register at a time: for short rows that costs less than
// finding and walking the spans.
constexpr int32_t kSpanWalkWidth = 128;

// Calls row(dest, words, count) over the visible spans of a palettized source,
// their words gathered a stretch at a time: a large palettized picture, such as
// a board's track over the whole screen, is mostly transparent.
template <typename Pixel, class RowOp>
void GatheredInSpans(const SurfaceTarget& target, const SurfaceSource& source, int32_t x,
                     int32_t y, const Rect& srcRect, RowOp row)
{
    const PaletteSourceWords fetch(source);
    ForEachVisibleStretch(source, srcRect,
                          [&](int32_t j, int32_t begin, int32_t end)
                          {
                              GatherRun<Pixel, false>(
                                  SurfacePixelAt<Pixel>(target, x, y + j) + (begin - srcRect.mX),
                                  fetch,
                                  static_cast<int64_t>(srcRect.mY + j) * source.mWidth + begin,
                                  end - begin, row);
                          });
}

// InSpans for a palettized source.
inline void PalettizedInSpans(SurfaceRowKernel kernel, const SurfaceTarget& target,
                              const SurfaceSource& source, int32_t x, int32_t y,
                              const Rect& srcRect, const SurfaceColor& color)
{
    const BlitRowFn row = FastPixelKernels().mSurface[kernel];
    const KernelColor kernelColor = RowColor(color);
    GatheredInSpans<uint32_t>(target, source, x, y, srcRect,
                              [&](uint32_t* dest, const uint32_t* words, int32_t count)
                              { row(dest, words, count, kernelColor); });
}

// Runs one row kernel over every row of the blit. Direct sources are read in
// place, the whole rectangle in one call; palettized or mirrored rows are
// gathered first.
template <class Fetch, bool Mirror>
void Rows(SurfaceRowKernel kernel, const SurfaceTarget& target, const SurfaceSource& source,
          int32_t x, int32_t y, const Rect& srcRect, const SurfaceColor& color)
{
    if constexpr (!Mirror && std::is_same_v<Fetch, DirectSourceWords>)
    {
        InPlace(kernel, target, source, x, y, srcRect, color);
        return;
    }
    const BlitRowFn row = FastPixelKernels().mSurface[kernel];
    const KernelColor kernelColor = RowColor(color);
    Gathered<uint32_t, Fetch, Mirror>(target, source, x, y, srcRect,
                                      [&](uint32_t* dest, const uint32_t* words, int32_t count)
                                      { row(dest, words, count, kernelColor); });
}

template <SurfaceRowKernel Kernel, class Fetch, bool Mirror = false>
void Blit(const SurfaceTarget& target, const SurfaceChannels&, const SurfaceSource& source,
          int32_t x, int32_t y, const Rect& srcRect, const SurfaceColor& color)
{
    Rows<Fetch, Mirror>(Kernel, target, source, x, y, srcRect, color);
}

// Translucent fill: each channel D x (256 - a) >> 8 (at 16 bits, rounded by
// the channel's mask) plus the same constant as the per-layout fill.
template <class Format, Surface16Layout Layout = Surface16_565>
void FillBlend(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
               const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const uint32_t constant = SurfaceFill::BlendConstant(Format(target, channels), color);
    const PixelKernelTable& kernels = FastPixelKernels();
    for (int32_t j = 0; j < rect.mHeight; ++j)
    {
        Pixel* row = SurfacePixelAt<Pixel>(target, rect.mX, rect.mY + j);
        if constexpr (sizeof(Pixel) == 2)
            kernels.mSurface16Fill[Layout](row, rect.mWidth, constant, 256 - color.mAlpha);
        else
            kernels.mSurfaceFill[SurfaceFill_Blend](row, rect.mWidth, constant, 256 - color.mAlpha);
    }
}

template <class Format>
void FillAdditive(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
                  const SurfaceColor& color)
{
    const Format format(target, channels);
    uint32_t added = 0;
    for (int c = 0; c < 3; ++c)
        added |= (color.mWeighted[c] >> (8 - format.Bits(c))) << format.Shift(c);
    const SurfaceFillRowFn row = FastPixelKernels().mSurfaceFill[SurfaceFill_Add];
    for (int32_t j = 0; j < rect.mHeight; ++j)
        row(SurfacePixelAt<uint32_t>(target, rect.mX, rect.mY + j), rect.mWidth, added, 0);
}

// Blits onto the 16-bit layouts, a row kernel call per row; palettized or
// mirrored rows are gathered first. The kernels leave transparent pixels
// alone, so a direct source's spans only trim each row to its first and last
// visible columns: calls on the short spans of glyphs would cost more than
// the pixels between them.
template <Surface16Layout Layout, Surface16Kernel Kernel, class Fetch, bool Mirror = false>
void Blit16(const SurfaceTarget& target, const SurfaceChannels&, const SurfaceSource& source,
            int32_t x, int32_t y, const Rect& srcRect, const SurfaceColor& color)
{
    const Surface16RowFn row = FastPixelKernels().mSurface16[Layout][Kernel];
    const KernelColor kernelColor = RowColor(color);
    if constexpr (!Mirror && std::is_same_v<Fetch, PaletteSourceWords>)
    {
        if (source.mSpans && srcRect.mWidth >= kSpanWalkWidth)
        {
            GatheredInSpans<uint16_t>(target, source, x, y, srcRect,
                                      [&](uint16_t* dest, const uint32_t* words, int32_t count)
                                      { row(dest, words, count, kernelColor); });
            return;
        }
    }
    if constexpr (Mirror || !std::is_same_v<Fetch, DirectSourceWords>)
    {
        Gathered<uint16_t, Fetch, Mirror>(target, source, x, y, srcRect,
                                          [&](uint16_t* dest, const uint32_t* words, int32_t count)
                                          { row(dest, words, count, kernelColor); });
        return;
    }
    auto stretch = [&](int32_t j, int32_t begin, int32_t end)
    {
        uint16_t* dest = SurfacePixelAt<uint16_t>(target, x, y + j);
        const uint32_t* words =
            source.mWords + static_cast<int64_t>(srcRect.mY + j) * source.mWidth;
        row(dest + (begin - srcRect.mX), words + begin, end - begin, kernelColor);
    };
    if (!source.mSpans)
    {
        for (int32_t j = 0; j < srcRect.mHeight; ++j)
            stretch(j, srcRect.mX, srcRect.mX + srcRect.mWidth);
        return;
    }
    int32_t rowOf = -1;
    int32_t begin = 0;
    int32_t end = 0;
    ForEachVisibleStretch(source, srcRect,
                          [&](int32_t j, int32_t spanBegin, int32_t spanEnd)
                          {
                              if (j != rowOf)
                              {
                                  if (rowOf >= 0)
                                      stretch(rowOf, begin, end);
                                  rowOf = j;
                                  begin = spanBegin;
                              }
                              end = spanEnd;
                          });
    if (rowOf >= 0)
        stretch(rowOf, begin, end);
}

} // namespace Vela::SurfaceRows
