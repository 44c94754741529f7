/*
 * Draws a picture turned about a center onto this image, through the 3D renderer, MemoryImage or
 * the locked surface. On the surface path BltRotated finds the box where the picture lands, checks
 * the source, takes the lock and builds the spans to be walked. WithSurfaceFormat then settles the
 * pixel format and RotateWith the way of writing, both once per draw, so that the row loops need
 * not ask again for each pixel. ShownPart may first shrink the work to the texels that show.
 */
#include "framework/graphics/DDImage.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/display/SurfaceColor.h"
#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/DDImageRotateKernels.h"
#include "framework/graphics/DDImageSurfaceFormat.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/VisibleSpans.h"

#include <algorithm>

namespace Vela
{

namespace
{

using SurfaceRotate::Write;

// The smallest part of the source rectangle (relative to it) that holds every texel with an
// alpha above 0; false when the spans are not at hand. Empty when none shows.
bool ShownPart(MemoryImage& source, NativeDisplay* display, const Rect& srcRect, Rect* shown)
{
    const VisibleSpans* spans = source.GetVisibleSpans(display);
    if (!spans)
        return false;
    // The edges start crossed, left at the far right and last at the far left, so the first span
    // found replaces both. A top of -1 means that no row has shown yet.
    const int32_t right = srcRect.mX + srcRect.mWidth;
    int32_t left = right;
    int32_t last = srcRect.mX;
    int32_t top = -1;
    int32_t bottom = -1;
    for (int32_t y = srcRect.mY; y < srcRect.mY + srcRect.mHeight; ++y)
    {
        const int32_t* end = nullptr;
        const int32_t* span = spans->RowFrom(y, srcRect.mX, &end);
        // A row with no span inside the rectangle does not widen the part.
        if (span == end || span[0] >= right)
            continue;
        left = std::min(left, std::max(span[0], srcRect.mX));
        // Moves to the last span that begins inside the rectangle; its end is the row's right
        // edge. For columns 10 to 30 and spans 12 to 15 and 20 to 40, left is 12 and last is cut
        // to 30, which gives a part at 2 that is 18 wide.
        while (span + 2 < end && span[2] < right)
            span += 2;
        last = std::max(last, std::min(span[1], right));
        if (top < 0)
            top = y;
        // Exclusive, and overwritten by each row that shows, so blank rows between two showing
        // ones stay inside the part.
        bottom = y + 1;
    }
    *shown = top < 0 ? Rect()
                     : Rect(left - srcRect.mX, top - srcRect.mY, last - left, bottom - top);
    return true;
}

template <class Format, class Texels>
void RotateWith(Write write, const SurfaceTarget& target, const Format& format,
                const Texels& texels, int64_t base, int64_t stride, const RotatedSpans& spans,
                const SurfaceColor& color)
{
    // Turns the run-time choice into a template argument, giving each way of writing its own row
    // loop.
    switch (write)
    {
        case Write::NormalWhite:
            return SurfaceRotate::Rows<Write::NormalWhite>(target, format, texels, base, stride,
                                                           spans, color);
        case Write::NormalColored:
            return SurfaceRotate::Rows<Write::NormalColored>(target, format, texels, base, stride,
                                                             spans, color);
        case Write::Additive:
            return SurfaceRotate::Rows<Write::Additive>(target, format, texels, base, stride, spans,
                                                        color);
    }
}

} // namespace

// The part that lies in both the image and the locked surface, whose sizes may differ: an image
// 640 wide on a surface 600 wide gives 600.
Rect DDImage::SurfaceArea(const SurfaceTarget& target) const
{
    return Rect(0, 0, std::min(mWidth, target.mWidth), std::min(mHeight, target.mHeight));
}

void DDImage::BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                         const Color& color, int32_t drawMode, double angle, float centerX,
                         float centerY)
{
    if (mVideoOnly)
        return;
    const Rect clipped = ImageClipping::InsideImage(clip, mWidth, mHeight);
    // Where the picture lands inside the clip: worked out once, for the note and the draw.
    FRect box;
    // -1 means not worked out yet, 0 that nothing lands in the clip, 1 that box is valid. Read box
    // only after inside() has returned true.
    int32_t boxed = -1;
    const auto inside = [&]
    {
        if (boxed < 0)
            boxed = RotatedBltBounds(x, y, srcRect, clipped, angle, centerX, centerY, box) ? 1 : 0;
        return boxed == 1;
    };
    if (FollowsWrites())
    {
        // A picture wholly outside the clip is noted as an empty rectangle.
        NoteWritten(inside() ? WrittenRows::Covering(box.mX, box.mY, box.mX + box.mWidth,
                                                     box.mY + box.mHeight)
                             : Rect());
    }
    // The test for drawing in memory below reads mHasAlpha and mHasTrans, so they are brought up
    // to date first.
    UpdateAlphaFlags();
    if (IsDrawnBy3D())
    {
        if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
            mDDInterface->mD3DInterface->BltRotated(source, x, y, clip, color, drawMode, angle,
                                                    centerX, centerY, srcRect);
        return;
    }
    if (mHasAlpha || mHasTrans || mDDInterface->mIs3D)
    {
        MemoryImage::BltRotated(image, x, y, srcRect, clip, color, drawMode, angle, centerX,
                                centerY);
        return;
    }
    if (!inside())
        return;
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
    {
        FreeMemoryCopies();
        return;
    }
    // The source rectangle must lie inside the source.
    if (ImageClipping::InsideImage(srcRect, source->mWidth, source->mHeight) != srcRect)
        return;
    source->UpdateAlphaFlags();
    const bool palettized = source->IsPalettized();
    // A source without pixels (a video-only screen, a surface that cannot be
    // locked) is not read.
    const uint32_t* sourceBits = palettized ? nullptr : source->GetBits();
    // A palettized source needs no bits, because it is read through its color table and indices.
    if (!palettized && !sourceBits)
        return;

    // The lock is taken after the source has been checked and its bits fetched, so the returns
    // above have nothing to unlock.
    SurfaceTarget target;
    SurfaceChannels channels;
    if (!BeginSurfaceDraw(target, channels))
        return;
    // If the surface cuts the clip further, the box is worked out again for the smaller area, and
    // nothing is drawn when the picture misses it. Otherwise the box from inside() still holds.
    const Rect area = clipped.Intersection(SurfaceArea(target));
    if (area == clipped || RotatedBltBounds(x, y, srcRect, area, angle, centerX, centerY, box))
    {
        RotatedSpans spans(box, x, y, srcRect, angle, centerX, centerY);
        Rect shown;
        // Only a turned picture is narrowed. When the spans are not at hand, the whole source
        // rectangle is walked.
        if (!spans.Unturned() && ShownPart(*source, mDDInterface, srcRect, &shown))
            spans.SetShown(shown);
        const SurfaceColor kernelColor(color);
        // Every mode other than normal adds.
        const Write write = drawMode != DrawMode_Normal ? Write::Additive
                            : kernelColor.mIsWhite      ? Write::NormalWhite
                                                        : Write::NormalColored;
        const int64_t stride = source->mWidth;
        // Index of the first texel of the source rectangle: column 5 of row 3 in a source 100 wide
        // is 305. It is computed in 64 bits to avoid overflow.
        const int64_t base = int64_t{srcRect.mY} * stride + srcRect.mX;
        // The callable is generic, so it is compiled for each surface format and, inside, for both
        // kinds of texels.
        WithSurfaceFormat(target, channels,
                          [&](const auto& format)
                          {
                              if (palettized)
                                  RotateWith(
                                      write, target, format,
                                      PaletteTexels{source->mColorTable, source->mColorIndices},
                                      base, stride, spans, kernelColor);
                              else
                                  RotateWith(write, target, format, DirectTexels{sourceBits}, base,
                                             stride, spans, kernelColor);
                          });
    }
    // Also reached when the smaller area left nothing to draw, since the lock is held either way.
    UnlockSurface();
    FreeMemoryCopies();
}

} // namespace Vela
