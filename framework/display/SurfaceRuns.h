#pragma once

#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceSource.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/VisibleSpans.h"

#include <algorithm>
#include <cstdint>

namespace Vela
{

// Walks the source rectangle row by row in runs: a run is as long as the run
// byte of its first pixel, cut at the end of the row. op(dest, index, length)
// gets the destination pixel of the run's first source pixel and that pixel's
// source index. Mirrored, the destination row is written from its right end
// leftwards, so the caller steps dest by -1.
template <typename Pixel, bool Mirror, class RunOp>
inline void ForEachSourceRun(const SurfaceTarget& target, const SurfaceSource& source, int32_t x,
                             int32_t y, const Rect& srcRect, RunOp op)
{
    for (int32_t j = 0; j < srcRect.mHeight; ++j)
    {
        Pixel* dest = SurfacePixelAt<Pixel>(target, Mirror ? x + srcRect.mWidth - 1 : x, y + j);
        const int64_t base = static_cast<int64_t>(srcRect.mY + j) * source.mWidth + srcRect.mX;
        int32_t i = 0;
        while (i < srcRect.mWidth)
        {
            const int32_t length =
                std::min<int32_t>(std::max<int32_t>(source.mRuns[base + i], 1), srcRect.mWidth - i);
            op(Mirror ? dest - i : dest + i, base + i, length);
            i += length;
        }
    }
}

// The same walk inside the visible spans of each row only, for blits that leave
// transparent pixels alone; without spans, the whole rectangle.
template <typename Pixel, bool Mirror, class RunOp>
inline void ForEachVisibleRun(const SurfaceTarget& target, const SurfaceSource& source, int32_t x,
                              int32_t y, const Rect& srcRect, RunOp op)
{
    if (!source.mSpans)
    {
        ForEachSourceRun<Pixel, Mirror>(target, source, x, y, srcRect, op);
        return;
    }
    const VisibleSpans& spans = *source.mSpans;
    const int32_t left = srcRect.mX;
    const int32_t right = srcRect.mX + srcRect.mWidth;
    for (int32_t j = 0; j < srcRect.mHeight; ++j)
    {
        const int32_t row = srcRect.mY + j;
        Pixel* dest = SurfacePixelAt<Pixel>(target, Mirror ? x + srcRect.mWidth - 1 : x, y + j);
        const int64_t base = static_cast<int64_t>(row) * source.mWidth;
        const int32_t* last = nullptr;
        const int32_t* span = spans.RowFrom(row, left, &last);
        for (; span != last && span[0] < right; span += 2)
        {
            const int32_t end = std::min(span[1], right);
            int32_t i = std::max(span[0], left);
            while (i < end)
            {
                const int32_t length =
                    std::min<int32_t>(std::max<int32_t>(source.mRuns[base + i], 1), end - i);
                op(Mirror ? dest - (i - left) : dest + (i - left), base + i, length);
                i += length;
            }
        }
    }
}

} // namespace Vela
