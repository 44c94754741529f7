/*
 * Turns a run of draw calls into one flat list of 64-bit values and one bounding box. The
 * overrides that can be described append a call code and then their arguments in a fixed order, so
 * equal runs of draws give equal keys, and then pass the pixels they may touch to Widen. The other
 * overrides only clear mUsable. The three flags start true and are never set back, so a single
 * draw settles them for the whole record. Key and Area describe the draws fully only while Usable
 * holds.
 */
#include "framework/graphics/DrawRecorder.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/FRect.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/StillPicture.h"
#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/WrittenRows.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Vela
{

namespace
{

// Which draw a record stands for.
enum Call : int64_t
{
    // The code leads each draw's values. A FillRect and a DrawRect with the same rectangle, colour
    // and mode would otherwise give the same key; here they differ in 1 against 2.
    kFillRect = 1,
    kDrawRect,
    kClearRect,
    kDrawLine,
    kBlt,
    kBltF,
    kBltRotated,
    kStretchBlt,
    kBltMatrix,
    kBltMirror,
    kStretchBltMirror
};

} // namespace

// The box starts inside out, so the first Widen replaces all four edges through its min and max
// and needs no separate case for a first draw.
DrawRecorder::DrawRecorder(int32_t width, int32_t height)
    : mLeft(INT64_MAX), mTop(INT64_MAX), mRight(INT64_MIN), mBottom(INT64_MIN)
{
    // Both belong to the Image base, so they are assigned here rather than in the initializer
    // list. Widen cuts each area to them.
    mWidth = width;
    mHeight = height;
}

Rect DrawRecorder::Area() const
{
    // Must come before the subtractions below: while the box is still inside out, INT64_MIN -
    // INT64_MAX would overflow. Once widened, the edges lie within the image and fit in 32 bits.
    if (mRight <= mLeft || mBottom <= mTop)
        return Rect();
    return Rect(static_cast<int32_t>(mLeft), static_cast<int32_t>(mTop),
                static_cast<int32_t>(mRight - mLeft), static_cast<int32_t>(mBottom - mTop));
}

// Stores the bit pattern, as converting to an integer would drop the fraction: 0.25 and 0.5 would
// both become 0. Equal means bitwise equal here, so 0.0 and -0.0 give different keys.
void DrawRecorder::AddFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Add(bits);
}

// As AddFloat, but the pattern fills all 64 bits. Narrowing to float first would let two different
// line ends share a key.
void DrawRecorder::AddDouble(double value)
{
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Add(bits);
}

void DrawRecorder::AddRect(const Rect& rect)
{
    Add(rect.mX), Add(rect.mY), Add(rect.mWidth), Add(rect.mHeight);
}

void DrawRecorder::AddColor(const Color& color, int32_t drawMode)
{
    Add(color.mRed), Add(color.mGreen), Add(color.mBlue), Add(color.mAlpha), Add(drawMode);
}

// A null image casts to null and leaves the record usable, while an image of another type casts to
// null and spoils it. Both reach AddImage as a null picture, so only mUsable tells them apart.
void DrawRecorder::AddSource(Image* image)
{
    const auto* picture = dynamic_cast<const MemoryImage*>(image);
    if (image != nullptr && picture == nullptr)
        mUsable = false;
    StillPicture::AddImage(mKey, picture);
}

// Grows the box to the smallest one holding both the old box and this area, so pixels between two
// distant draws are included: columns 0 to 10 and 90 to 100 give 0 to 100. A draw wholly outside
// the image leaves the box alone, though its values stay in the key.
void DrawRecorder::Widen(const Rect& area)
{
    const Rect inside = ImageClipping::InsideImage(area, mWidth, mHeight);
    if (inside.mWidth <= 0 || inside.mHeight <= 0)
        return;
    mLeft = std::min<int64_t>(mLeft, inside.mX);
    mTop = std::min<int64_t>(mTop, inside.mY);
    mRight = std::max<int64_t>(mRight, int64_t{inside.mX} + inside.mWidth);
    mBottom = std::max<int64_t>(mBottom, int64_t{inside.mY} + inside.mHeight);
}

// Neither the key nor the box mentions the polygon, so mUsable is the only trace of the call.
bool DrawRecorder::FillPolygon(const Point*, int32_t, const Rect&, const Color&, int32_t, int32_t,
                               int32_t, int32_t)
{
    mUsable = false;
    return true;
}

void DrawRecorder::FillRect(const Rect& rect, const Color& color, int32_t drawMode)
{
    Add(kFillRect), AddRect(rect), AddColor(color, drawMode);
    Widen(rect);
}

void DrawRecorder::DrawRect(const Rect& rect, const Color& color, int32_t drawMode)
{
    mPixelsApart = false;
    Add(kDrawRect), AddRect(rect), AddColor(color, drawMode);
    mRowsApart = false;
    // An outline reaches one pixel past its size on each axis: x 5 with width 10 touches columns 5
    // to 15, which is 11 of them.
    Widen(Rect(rect.mX, rect.mY, rect.mWidth + 1, rect.mHeight + 1));
}

void DrawRecorder::ClearRect(const Rect& rect)
{
    Add(kClearRect), AddRect(rect);
    Widen(rect);
}

void DrawRecorder::DrawLine(double startX, double startY, double endX, double endY,
                            const Color& color, int32_t drawMode)
{
    mPixelsApart = false;
    Add(kDrawLine), AddDouble(startX), AddDouble(startY), AddDouble(endX), AddDouble(endY);
    AddColor(color, drawMode);
    mRowsApart = false;
    // The ends may come in either order on each axis. Graphics::DrawLine, for one, leaves them
    // sorted by y alone, so x can still run backwards.
    Widen(WrittenRows::Covering(std::min(startX, endX), std::min(startY, endY),
                                std::max(startX, endX), std::max(startY, endY)));
}

void DrawRecorder::FillScanLines(const Span*, int32_t, const Color&, int32_t)
{
    mUsable = false;
}

void DrawRecorder::Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                       const Color& color, int32_t drawMode)
{
    mPixelsApart = false;
    Add(kBlt), AddSource(image), Add(x), Add(y), AddRect(srcRect), AddColor(color, drawMode);
    // There is no clip argument and no scaling, so the source's size placed at (x, y) is the whole
    // area.
    Widen(Rect(x, y, srcRect.mWidth, srcRect.mHeight));
}

void DrawRecorder::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                        const Color& color, int32_t drawMode)
{
    mPixelsApart = false;
    Add(kBltF), AddSource(image), AddFloat(x), AddFloat(y), AddRect(srcRect), AddRect(clip);
    AddColor(color, drawMode);
    // The far edges are summed in double because a float cannot hold every whole number past
    // 16777216, and a lost pixel would leave the box too small.
    Widen(WrittenRows::Covering(x, y, double{x} + srcRect.mWidth, double{y} + srcRect.mHeight)
              .Intersection(clip));
}

void DrawRecorder::BltRotated(Image* image, float x, float y, const Rect& srcRect,
                              const Rect& clip, const Color& color, int32_t drawMode,
                              double angle, float centerX, float centerY)
{
    mPixelsApart = false;
    Add(kBltRotated), AddSource(image), AddFloat(x), AddFloat(y), AddRect(srcRect), AddRect(clip);
    AddColor(color, drawMode), AddDouble(angle), AddFloat(centerX), AddFloat(centerY);
    FRect bounds;
    // When no bounds are given the box stays as it was, but the draw is already in the key.
    if (RotatedBltBounds(x, y, srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight), angle,
                         centerX, centerY, bounds))
        Widen(WrittenRows::Covering(bounds.mX, bounds.mY, bounds.mX + bounds.mWidth,
                                    bounds.mY + bounds.mHeight));
}

// Shared by the plain and mirrored stretches, which cover the same pixels for the same arguments;
// only the call code, 8 or 11, separates their keys.
void DrawRecorder::AddStretch(int64_t call, Image* image, const Rect& destRect,
                              const Rect& srcRect, const Rect& clip, const Color& color,
                              int32_t drawMode, bool fastStretch)
{
    mPixelsApart = false;
    Add(call), AddSource(image), AddRect(destRect), AddRect(srcRect), AddRect(clip);
    AddColor(color, drawMode), Add(fastStretch);
    mRowsApart = false;
    Widen(destRect.Intersection(clip));
}

void DrawRecorder::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                              const Rect& clip, const Color& color, int32_t drawMode,
                              bool fastStretch)
{
    AddStretch(kStretchBlt, image, destRect, srcRect, clip, color, drawMode, fastStretch);
}

void DrawRecorder::BltMatrix(Image* image, float x, float y, const TransformMatrix3& matrix,
                             const Rect& clip, const Color& color, int32_t drawMode,
                             const Rect& srcRect, bool blend)
{
    mPixelsApart = false;
    Add(kBltMatrix), AddSource(image), AddFloat(x), AddFloat(y);
    // Each entry goes in by its bits, row by row, so matrices that differ in a single entry give
    // different keys.
    for (const auto& row : matrix.m)
        for (const float value : row)
            AddFloat(value);
    AddRect(clip), AddColor(color, drawMode), AddRect(srcRect), Add(blend);
    mRowsApart = false;
    Widen(MatrixBltArea(x, y, matrix, srcRect).Intersection(clip));
}

void DrawRecorder::BltTrianglesTex(Image*, const TriVertex (*)[3], int32_t, const Rect&,
                                   const Color&, int32_t, float, float, bool)
{
    mUsable = false;
}

// Covers the same area as Blt and adds the same values in the same order, so the code 10 in place
// of 5 is all that keeps the two keys apart.
void DrawRecorder::BltMirror(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                             const Color& color, int32_t drawMode)
{
    mPixelsApart = false;
    Add(kBltMirror), AddSource(image), Add(x), Add(y), AddRect(srcRect);
    AddColor(color, drawMode);
    Widen(Rect(x, y, srcRect.mWidth, srcRect.mHeight));
}

void DrawRecorder::StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect,
                                    const Rect& clip, const Color& color, int32_t drawMode,
                                    bool fastStretch)
{
    AddStretch(kStretchBltMirror, image, destRect, srcRect, clip, color, drawMode, fastStretch);
}

// Draws taken down after this still lengthen the key and widen the box, but the record stays
// unusable.
void DrawRecorder::BltDualTexture(Image*, int32_t, int32_t, const Rect&, const Color&, int32_t,
                                  Image*, float, float, float, float, bool)
{
    mUsable = false;
}

} // namespace Vela
