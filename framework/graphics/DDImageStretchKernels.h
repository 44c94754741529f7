#pragma once

#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfacePixels.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/FRect.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

// Stretched blits by nearest source pixel, written straight into a locked
// surface from the source's premultiplied display-format words (alpha in
// the top byte). Format is a FixedPixelFormat or a VariablePixelFormat,
// Fetch DirectSourceWords or PaletteSourceWords. Mirrored, each row is
// written from the destination's right end leftwards.
namespace Vela::SurfaceStretch
{

enum class Write
{
    // Transparent words skipped, others added over the destination kept by 256 - alpha.
    NormalWhite,
    // The weight is alpha x colour alpha / 255, the channels scaled by
    // (channel x alpha) / 255; the top byte of a 32-bit pixel ends 0.
    NormalColored,
    // Zero words skipped, others added through the saturation tables.
    AddWhite,
    AddColored
};

// The 16.16 stepping of the kernels: first column, first row and the steps.
struct Steps
{
    int32_t mStartX;
    int32_t mStartY;
    int32_t mStepX;
    int32_t mStepY;

    Steps(const Rect& destRect, const FRect& window)
        : mStartX(static_cast<int32_t>(window.mX * 65536)),
          mStartY(static_cast<int32_t>(window.mY * 65536)),
          mStepX(static_cast<int32_t>(window.mWidth * 65536 / destRect.mWidth)),
          mStepY(static_cast<int32_t>(window.mHeight * 65536 / destRect.mHeight))
    {
    }
};

// Whether every pixel the kernels sample lies inside a width x height source;
// the kernels read without a test.
inline bool SamplesInside(const Rect& destRect, const FRect& window, int32_t width, int32_t height)
{
    if (destRect.mWidth <= 0 || destRect.mHeight <= 0 || !(window.mX >= 0) || !(window.mY >= 0) ||
        !(window.mX + window.mWidth <= width) || !(window.mY + window.mHeight <= height))
        return false;
    const Steps steps(destRect, window);
    const int64_t lastX = int64_t{steps.mStartX} + int64_t{steps.mStepX} * (destRect.mWidth - 1);
    const int64_t lastY = int64_t{steps.mStartY} + int64_t{steps.mStepY} * (destRect.mHeight - 1);
    return steps.mStepX >= 0 && steps.mStepY >= 0 && (lastX >> 16) < width &&
           (lastY >> 16) < height;
}

// destRect is the clipped destination, window the source area it shows.
template <Write W, bool Mirror, class Format, class Fetch>
void Rows(const SurfaceTarget& target, const Format& format, const Fetch& fetch,
          int32_t sourceWidth, const Rect& destRect, const FRect& window, const SurfaceColor& color)
{
    using Pixel = typename Format::Pixel;
    const Steps steps(destRect, window);
    const int32_t startX = steps.mStartX;
    const int32_t stepX = steps.mStepX;
    const int32_t stepY = steps.mStepY;
    int32_t y16 = steps.mStartY;
    constexpr int32_t kDirection = Mirror ? -1 : 1;
    const int32_t firstColumn = Mirror ? destRect.mX + destRect.mWidth - 1 : destRect.mX;
    const uint32_t colorAlpha = color.mAlpha;
    for (int32_t j = 0; j < destRect.mHeight; ++j, y16 += stepY)
    {
        Pixel* dest = SurfacePixelAt<Pixel>(target, firstColumn, destRect.mY + j);
        const int64_t row = int64_t{y16 >> 16} * sourceWidth;
        int32_t x16 = startX;
        for (int32_t i = 0; i < destRect.mWidth; ++i, x16 += stepX, dest += kDirection)
        {
            const uint32_t s = fetch(row + (x16 >> 16));
            const uint32_t d = *dest;
            uint32_t result = 0;
            if constexpr (W == Write::NormalWhite)
            {
                const uint32_t a = s >> 24;
                if (a == 0)
                    continue;
                result = s;
                for (int c = 0; c < 3; ++c)
                {
                    const uint32_t m = format.Mask(c);
                    result += (((d & m) * (256 - a)) >> 8) & m;
                }
            }
            else if constexpr (W == Write::NormalColored)
            {
                const uint32_t b = (s >> 24) * colorAlpha / 255;
                if (b == 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                {
                    const uint32_t m = format.Mask(c);
                    result += (((s & m) * color.mWeighted[c] + (d & m) * (256 - b)) >> 8) & m;
                }
            }
            else
            {
                if (s == 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                {
                    const uint32_t m = format.Mask(c);
                    const int32_t shift = format.Shift(c);
                    const uint32_t added = W == Write::AddWhite
                                               ? (s & m) >> shift
                                               : (((s & m) >> shift) * color.mWeighted[c]) >> 8;
                    result |= static_cast<uint32_t>(format.Table(c)[added + ((d & m) >> shift)])
                              << shift;
                }
            }
            *dest = static_cast<Pixel>(result);
        }
    }
}

} // namespace Vela::SurfaceStretch
