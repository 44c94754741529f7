/*
 * Stretches part of one image over a rectangle of this one, either by picking the nearest texel or
 * through a smooth stretch delivered row by row. StretchBlt clips first and hands on the remaining
 * destination rectangle with a source window in fractions of a pixel; neither path checks the
 * destination bounds again when it writes. Both blend each sample that is not fully transparent
 * over the existing pixel. NoteBitsChanged comes last, so the early returns, which write nothing,
 * do not reach it.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelMath.h"
#include "framework/graphics/SmoothStretchRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace Vela
{

void MemoryImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                             const Rect& clip, const Color& color, int32_t drawMode,
                             bool fastStretch)
{
    Rect clipped;
    FRect window;
    // The window is fractional because clipping one destination pixel can cut off just part of a
    // texel: at twice the size, half of one.
    if (!ClipStretchRects(srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight), destRect,
                          clipped, window))
        return;
    if (fastStretch)
        StretchBltFast(image, clipped, window, color, drawMode);
    else
        StretchBltSmooth(image, clipped, window, color, drawMode);
}

void MemoryImage::StretchBltFast(Image* image, const Rect& destRect, const FRect& window,
                                 const Color& color, int32_t)
{
    // The cast gives null for a null image or one of another kind, and nothing is drawn then.
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    const uint32_t* sourceBits = source->GetBits();
    uint32_t* bits = GetBits();
    // The size test also keeps the two step divisions below from dividing by zero.
    if (!sourceBits || !bits || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return;
    // A colour other than white modulates as the coloured blits do: the
    // weight by the colour's alpha, the channels by its channels.
    const bool white = color == Color::White;
    const KernelColor kernelColor = KernelColor::FromPacked(color.ToInt(), GetSaturationTable());
    // Source texels per destination pixel. A window 10 wide drawn 20 wide steps by 0.5, so from 0
    // the columns read are 0, 0, 1, 1 and so on.
    const double stepX = window.mWidth / destRect.mWidth;
    const double stepY = window.mHeight / destRect.mHeight;
    double sourceY = window.mY;
    for (int32_t i = 0; i < destRect.mHeight; ++i, sourceY += stepY)
    {
        // Sample positions are kept inside the source against rounding.
        const int64_t row =
            std::clamp<int64_t>(static_cast<int64_t>(sourceY), 0, source->mHeight - 1);
        const uint32_t* sourceRow = sourceBits + row * source->mWidth;
        // Widened to 64 bits before the multiplication, so that the offset of a far row cannot
        // overflow 32 bits.
        uint32_t* destRow = bits + static_cast<int64_t>(destRect.mY + i) * mWidth + destRect.mX;
        double sourceX = window.mX;
        for (int32_t j = 0; j < destRect.mWidth; ++j, sourceX += stepX)
        {
            const int64_t column =
                std::clamp<int64_t>(static_cast<int64_t>(sourceX), 0, source->mWidth - 1);
            const uint32_t texel = sourceRow[column];
            if ((texel >> 24) == 0)
                continue;
            destRow[j] = white ? PixelMath::BlendOver(texel, destRow[j])
                               : PixelMath::BlendOverColored(texel, destRow[j], kernelColor);
        }
    }
    NoteBitsChanged();
}

void MemoryImage::StretchBltSmooth(Image* image, const Rect& destRect, const FRect& window,
                                   const Color&, int32_t)
{
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    // Rows are read as they are needed: an image stretched onto itself is
    // read from a copy.
    std::unique_ptr<MemoryImage> copy;
    // The copy is held at function scope because the rows are read from it until the stretch has
    // finished.
    if (source == this)
    {
        copy = std::make_unique<MemoryImage>(*source);
        source = copy.get();
    }
    SmoothStretchRows& stretch = SmoothStretchRows::ForThisThread();
    if (!source || !stretch.Begin(*source, window, destRect.mWidth, destRect.mHeight))
        return;
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    // Each stretched pixel blended over the destination; transparent ones skipped.
    stretch.Rows(
        [&](int32_t i, const uint32_t* values)
        {
            uint32_t* destRow = bits + static_cast<int64_t>(destRect.mY + i) * mWidth + destRect.mX;
            for (int32_t j = 0; j < destRect.mWidth; ++j)
            {
                const uint32_t s = values[j];
                const uint32_t sa = s >> 24;
                if (sa == 0)
                    continue;
                const uint32_t d = destRow[j];
                const uint32_t da = d >> 24;
                // The destination's alpha plus the source's share of what it lacks. It is at least
                // 1 because sa is not 0 here, so the division for w is defined. With sa = 128 over
                // da = 255, a is 255 and w is 128.
                const uint32_t a = da + ((255 - da) * sa) / 255;
                const uint32_t w = (sa * 255) / a;
                auto mix = [&](int shift)
                {
                    // Each product is cut to 8 bits by itself: channels 200 under 100 at w = 128
                    // give 100 + 50 = 150.
                    return ((PixelMath::Channel(d, shift) * (256 - w)) >> 8) +
                           ((PixelMath::Channel(s, shift) * w) >> 8);
                };
                destRow[j] = PixelMath::Pack(a, mix(16), mix(8), mix(0));
            }
        });
    NoteBitsChanged();
}

} // namespace Vela
