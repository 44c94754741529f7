#include "framework/graphics/DDImage.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/LineGeometry.h"

namespace Vela
{

bool DDImage::CanDrawOnSurface()
{
    UpdateAlphaFlags();
    return !mHasAlpha && !mHasTrans && !mDDInterface->mIs3D;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int32_t drawMode)
{
    if (!CanDrawOnSurface())
    {
        MemoryImage::FillRect(rect, color, drawMode);
        return;
    }
    if (drawMode == DrawMode_Normal)
        FillRectOnSurface(rect, color);
    else if (drawMode == DrawMode_Additive)
        FillRectOnSurfaceAdditive(rect, color);
    FreeMemoryCopies();
}

void DDImage::DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                       int32_t drawMode)
{
    if (!CanDrawOnSurface())
    {
        MemoryImage::DrawLine(startX, startY, endX, endY, color, drawMode);
        return;
    }
    // Straight lines are rectangle fills.
    if (LineGeometry::DoneWithoutWalk(startX, startY, endX, endY,
                                      [&](const Rect& rect) { FillRect(rect, color, drawMode); }))
        return;
    if (drawMode == DrawMode_Normal)
        DrawLineOnSurface(startX, startY, endX, endY, color);
    else if (drawMode == DrawMode_Additive)
        DrawLineOnSurfaceAdditive(startX, startY, endX, endY, color);
    FreeMemoryCopies();
}

void DDImage::Blt(Image* image, int32_t x, int32_t y, const Rect& srcRect, const Color& color,
                  int32_t drawMode)
{
    UpdateAlphaFlags();
    // The cursor save areas always take the kernels.
    const bool cursorArea =
        this == mDDInterface->mOldCursorAreaImage || this == mDDInterface->mNewCursorAreaImage;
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
    // Later: the 3D renderer draws float blits of the 3D screen image.
    if (IsDrawnBy3D())
        return;
    // Float positions are rotations by nothing.
    BltRotated(image, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

void DDImage::BltDualTexture(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                             const Color& color, int32_t drawMode, Image*, float, float, float,
                             float, bool)
{
    // Only the 3D renderer blends a second texture; in 2D the first is drawn.
    Blt(image, x, y, srcRect, color, drawMode);
}

} // namespace Vela
