/*
 * Sends drawing on a surface-backed image to one of three places: the 3D renderer, the in-memory
 * MemoryImage code, or kernels that write straight into the DirectDraw surface. Fills, lines and
 * blits note the area they are about to write, then ask IsDrawnBy3D, then CanDrawOnSurface, and
 * the first test that settles the matter takes the call. Draws that reach the surface kernels end
 * with FreeMemoryCopies, because the pixels have then changed on the surface and not in memory.
 */
#include "framework/graphics/DDImage.h"

#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/LineGeometry.h"
#include "framework/graphics/VisibleSpans.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <algorithm>

namespace Vela
{

// Not a plain query: the alpha flags are refreshed first, so the answer follows the current
// picture. A display in 3D mode also gives false, even for an image that IsDrawnBy3D turns down;
// such an image is drawn in memory.
bool DDImage::CanDrawOnSurface()
{
    UpdateAlphaFlags();
    return !mHasAlpha && !mHasTrans && !mDDInterface->mIs3D;
}

// The cheap tests stand first, so the alpha flags are refreshed only for an image that passes
// both.
bool DDImage::DrawsOnRows()
{
    return !mVideoOnly && !IsDrawnBy3D() && CanDrawOnSurface();
}

bool DDImage::FillPolygon(const Point* points, int32_t count, const Rect& clip, const Color& color,
                          int32_t drawMode, int32_t offsetX, int32_t offsetY, int32_t)
{
    // Only the 3D renderer fills polygons.
    if (!IsDrawnBy3D())
        return false;
    // The area of the polygon is not worked out here, so the write is noted without a rectangle.
    NoteUnknownWrite();
    mDDInterface->mD3DInterface->FillPolygon(points, count, &clip, color, drawMode, offsetX,
                                             offsetY);
    return true;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int32_t drawMode)
{
    // Noted before the path is chosen, so that one note serves all three.
    NoteWritten(rect);
    if (IsDrawnBy3D())
    {
        mDDInterface->mD3DInterface->FillRect(rect, color, drawMode);
        return;
    }
    if (!CanDrawOnSurface())
    {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    // A mode other than these two draws nothing on the surface, though the memory copies are still
    // freed.
    if (drawMode == DrawMode_Normal)
        FillRectOnSurface(rect, color);
    else if (drawMode == DrawMode_Additive)
        FillRectOnSurfaceAdditive(rect, color);
    FreeMemoryCopies();
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                       int32_t drawMode)
{
    // The ends may come in either order, so the corners are sorted: a line from (10, 2) to (3, 8)
    // is noted as covering 3, 2 to 10, 8.
    NoteWritten(WrittenRows::Covering(std::min(startX, endX), std::min(startY, endY),
                                      std::max(startX, endX), std::max(startY, endY)));
    if (IsDrawnBy3D())
    {
        mDDInterface->mD3DInterface->DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    if (!CanDrawOnSurface())
    {
        MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    // Straight lines are rectangle fills.
    if (LineGeometry::DoneWithoutWalk(startX, startY, endX, endY,
                                      [&](const Rect& rect) { FillRect(rect, color, drawMode); }))
        return;
    // Only lines that need a pixel walk get here. Those finished above went through FillRect,
    // which frees the memory copies itself.
    if (drawMode == DrawMode_Normal)
        DrawLineOnSurface(startX, startY, endX, endY, color);
    else if (drawMode == DrawMode_Additive)
        DrawLineOnSurfaceAdditive(startX, startY, endX, endY, color);
    FreeMemoryCopies();
}

// Notes what a blit is about to write. A large picture drawn plainly in 2D, with its visible spans
// at hand, is noted span by span, so that its see-through parts do not count as written. Any other
// blit is noted as one whole rectangle, which may cover more than is drawn but not less.
void DDImage::NoteBlt(Image* image, int32_t x, int32_t y, const Rect& srcRect, int32_t drawMode)
{
    if (!FollowsWrites())
        return;
    // Only pictures large enough for it to pay: a sprite is noted whole.
    constexpr int64_t kNotedByRows = 128 * 128;
    // An additive blit may add from pixels that show nothing. The cast is dear beside the
    // note of a sprite, so only large pictures pay for it.
    const bool large = int64_t{srcRect.mWidth} * srcRect.mHeight >= kNotedByRows;
    // The limit is 16384 pixels: a 200 by 100 part (20000) is looked at by rows, a 100 by 100 part
    // (10000) is not. The product is taken in 64 bits so that it cannot overflow.
    const auto* source = large ? dynamic_cast<const MemoryImage*>(image) : nullptr;
    const VisibleSpans* spans =
        source != nullptr && drawMode == 0 && !IsDrawnBy3D() ? source->KeptVisibleSpans() : nullptr;
    // The walk below indexes spans by source row, so a rectangle that leaves the source must not
    // reach it.
    if (spans == nullptr || srcRect.mX < 0 || srcRect.mY < 0 ||
        srcRect.mX + srcRect.mWidth > source->mWidth ||
        srcRect.mY + srcRect.mHeight > source->mHeight)
    {
        NoteWritten(Rect(x, y, srcRect.mWidth, srcRect.mHeight));
        return;
    }
    const int32_t right = srcRect.mX + srcRect.mWidth;
    for (int32_t row = srcRect.mY; row < srcRect.mY + srcRect.mHeight; ++row)
    {
        const int32_t* end = nullptr;
        // Spans are pairs of source columns, the second one exclusive, sorted from left to right;
        // the walk can therefore stop at the first that begins at or past the right edge.
        for (const int32_t* span = spans->RowFrom(row, srcRect.mX, &end);
             span < end && span[0] < right; span += 2)
        {
            // The first and last span may stick out of the source rectangle and are cut to it.
            // With srcRect.mX 10, width 20 and x 100, a span 5 to 14 becomes 10 to 14 and is noted
            // at column 100, 4 wide.
            const int32_t begin = std::max(span[0], srcRect.mX);
            const int32_t stop = std::min(span[1], right);
            NoteWritten(Rect(x + begin - srcRect.mX, y + row - srcRect.mY, stop - begin, 1));
        }
    }
}

void DDImage::Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                  int32_t drawMode)
{
    NoteBlt(image, x, y, srcRect, drawMode);
    if (IsDrawnBy3D())
    {
        Blt3D(image, x, y, srcRect, color, drawMode);
        return;
    }
    // The cursor save areas always take the kernels.
    const bool cursorArea =
        this == mDDInterface->mOldCursorAreaImage || this == mDDInterface->mNewCursorAreaImage;
    // CanDrawOnSurface is asked first even for a cursor area, so its flags are refreshed; its
    // answer is then overruled.
    if (!CanDrawOnSurface() && !cursorArea)
    {
        MemoryImage::Blt(image, x, y, srcRect, color, drawMode);
        return;
    }
    if (drawMode == DrawMode_Normal)
        BltOnSurface(image, x, y, srcRect, color);
    else if (drawMode == DrawMode_Additive)
        BltOnSurfaceAdditive(image, x, y, srcRect, color);
    FreeMemoryCopies();
}

void DDImage::BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clip,
                   const Color& color, int32_t drawMode)
{
    if (IsDrawnBy3D())
    {
        // The position is widened to double before the size is added, so that the far edge is not
        // rounded to a float.
        NoteWritten(
            WrittenRows::Covering(x, y, double{x} + srcRect.mWidth, double{y} + srcRect.mHeight)
                .Intersection(clip));
        MemoryImage* source = dynamic_cast<MemoryImage*>(image);
        // An intersection cannot be larger than the picture, so equal sizes mean that nothing was
        // cut. A picture 50 wide at x 10 under a clip from 0 to 40 leaves 30, and takes the
        // clipped call. An empty area draws nothing.
        const FRect area = FRect(x, y, srcRect.mWidth, srcRect.mHeight)
                               .Intersection(FRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
        if (!source)
            return;
        // Unclipped blits keep their plain strips; only cut ones are clipped.
        if (area.mWidth == srcRect.mWidth && area.mHeight == srcRect.mHeight)
            mDDInterface->mD3DInterface->Blt(source, x, y, srcRect, color, drawMode, true);
        else if (area.mWidth != 0 && area.mHeight != 0)
            mDDInterface->mD3DInterface->BltF(source, x, y, srcRect, clip, color, drawMode);
        return;
    }
    // Float positions are rotations by nothing; the turned draw notes where it writes.
    BltRotated(image, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BltDualTexture(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                             const Color& color, int32_t drawMode, Image* secondImage, float u1,
                             float v1, float u2, float v2, bool flag)
{
    // This is the only note on the 3D path; the 2D path goes through Blt, which makes its own.
    NoteWritten(Rect(x, y, srcRect.mWidth, srcRect.mHeight));
    // Only the 3D renderer blends a second texture; in 2D the first is drawn.
    if (!IsDrawnBy3D())
    {
        Blt(image, x, y, srcRect, color, drawMode);
        return;
    }
    UpdateAlphaFlags();
    MemoryImage* first = dynamic_cast<MemoryImage*>(image);
    MemoryImage* second = dynamic_cast<MemoryImage*>(secondImage);
    // Both pictures must be memory images, otherwise nothing is drawn.
    if (first && second)
        mDDInterface->mD3DInterface->BltDualTexture(first, static_cast<float>(x),
                                                    static_cast<float>(y), srcRect, color, drawMode,
                                                    flag, second, u1, v1, u2, v2, 0);
}

// Expects the caller to have noted the write, as Blt does.
void DDImage::Blt3D(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                    int32_t drawMode)
{
    // An opaque surface image drawn plainly is a copy DirectDraw makes.
    DDImage* surfaceImage = dynamic_cast<DDImage*>(image);
    // A tint, adding or alpha needs blending per pixel, which a plain surface copy does not do.
    // Transparent pixels alone are no obstacle, since the source color key skips them.
    if (surfaceImage && surfaceImage->mSurface && drawMode == DrawMode_Normal &&
        color == Color::White && !surfaceImage->mHasAlpha)
    {
        // The right and bottom of a RECT are exclusive: x 5 with width 10 gives 5 to 15.
        RECT to = {x, y, x + srcRect.mWidth, y + srcRect.mHeight};
        RECT from = {srcRect.mX, srcRect.mY, srcRect.mX + srcRect.mWidth,
                     srcRect.mY + srcRect.mHeight};
        const DWORD flags = DDBLT_WAIT | (surfaceImage->mHasTrans ? DDBLT_KEYSRC : 0);
        mSurface->Blt(&to, surfaceImage->mSurface, &from, flags, nullptr);
        return;
    }
    if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
        mDDInterface->mD3DInterface->Blt(source, static_cast<float>(x), static_cast<float>(y),
                                         srcRect, color, drawMode, false);
}

} // namespace Vela
