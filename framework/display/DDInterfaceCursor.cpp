#include "framework/display/DDInterface.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

namespace Vela
{

namespace
{

// The part of a cursor box that lies on the display, where it lies on the
// surface, and where that part sits inside the save area.
struct CursorPart
{
    Rect mOnSurface;
    int32_t mAreaX = 0;
    int32_t mAreaY = 0;

    Rect InArea() const { return Rect(mAreaX, mAreaY, mOnSurface.mWidth, mOnSurface.mHeight); }
    bool IsEmpty() const { return mOnSurface.mWidth <= 0 || mOnSurface.mHeight <= 0; }
};

bool Blit(IDirectDrawSurface* dest, const Rect& destRect, IDirectDrawSurface* source,
          const Rect& srcRect)
{
    if (destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return false;
    RECT to = {destRect.mX, destRect.mY, destRect.mX + destRect.mWidth,
               destRect.mY + destRect.mHeight};
    RECT from = {srcRect.mX, srcRect.mY, srcRect.mX + srcRect.mWidth, srcRect.mY + srcRect.mHeight};
    return SUCCEEDED(dest->Blt(&to, source, &from, DDBLT_WAIT, nullptr));
}

Rect SurfaceRect(IDirectDrawSurface* surface)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    if (FAILED(surface->GetSurfaceDesc(&desc)))
        return Rect();
    return Rect(0, 0, static_cast<int32_t>(desc.dwWidth), static_cast<int32_t>(desc.dwHeight));
}

// Saves the surface under the part into the save area; when the surface
// refuses (the window reaches beyond the screen) the part is cut to the
// primary surface and saved again.
bool SaveUnder(IDirectDrawSurface* area, IDirectDrawSurface* surface, const CursorPart& part,
               const Rect& primaryRect)
{
    if (Blit(area, part.InArea(), surface, part.mOnSurface))
        return true;
    CursorPart cut = part;
    cut.mOnSurface = part.mOnSurface.Intersection(primaryRect);
    cut.mAreaX += cut.mOnSurface.mX - part.mOnSurface.mX;
    cut.mAreaY += cut.mOnSurface.mY - part.mOnSurface.mY;
    return Blit(area, cut.InArea(), surface, cut.mOnSurface);
}

} // namespace

bool DDInterface::SetCursorImage(Image* image)
{
    CritSectGuard guard(mCritSect);
    if (image == mCursorImage)
        return false;
    mCursorImage = image;
    return true;
}

void DDInterface::SetCursorPos(int32_t x, int32_t y)
{
    mCursorX = x;
    mCursorY = y;
    // A frame being presented draws the cursor at the stored position.
    if (mInRedraw)
        return;
    CritSectGuard guard(mCritSect);
    // Full screen, the page shown no longer holds the frame under either box.
    if (!mIsWindowed)
    {
        if (mHasOldCursorArea)
            NoteCursorOnPage(mShownPageUnlike, mCursorDrawnX, mCursorDrawnY);
        NoteCursorOnPage(mShownPageUnlike, x, y);
    }
    if (mHasOldCursorArea)
    {
        MoveCursor(mPrimarySurface, true, x, y);
    }
    else
    {
        mCursorDrawnX = x;
        mCursorDrawnY = y;
        DrawCursor(mPrimarySurface, true);
    }
}

namespace
{

CursorPart PartOfBox(int32_t x, int32_t y, int32_t width, int32_t height, const Rect& displayRect,
                     POINT origin)
{
    const Rect box(x - width / 2, y - height / 2, width, height);
    const Rect visible = box.Intersection(displayRect);
    CursorPart part;
    part.mOnSurface =
        Rect(visible.mX + origin.x, visible.mY + origin.y, visible.mWidth, visible.mHeight);
    part.mAreaX = visible.mX - box.mX;
    part.mAreaY = visible.mY - box.mY;
    return part;
}

} // namespace

void DDInterface::DrawCursor(IDirectDrawSurface* surface, bool screenCoords)
{
    CritSectGuard guard(mCritSect);
    if (!mCursorImage || !mPrimarySurface || !surface)
    {
        mHasOldCursorArea = false;
        return;
    }
    const Rect primaryRect = SurfaceRect(mPrimarySurface);
    const int32_t drawnX = mCursorDrawnX;
    const int32_t drawnY = mCursorDrawnY;
    const CursorPart part = PartOfBox(drawnX, drawnY, mCursorWidth, mCursorHeight,
                                      Rect(0, 0, mWidth, mHeight), ClientOrigin(screenCoords));
    const bool saved = !part.IsEmpty() && SaveUnder(mOldCursorArea, surface, part, primaryRect);
    mHasOldCursorArea = saved;
    // Drawn only over a saved picture, so that it can always be taken off again.
    if (!saved)
        return;
    const int32_t insetX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    const int32_t insetY = (mCursorHeight - mCursorImage->GetHeight()) / 2;
    if (surface == mDrawSurface && !mIs3D)
    {
        Graphics screen(mScreenImage);
        screen.DrawImage(mCursorImage, drawnX - mCursorWidth / 2 + insetX,
                         drawnY - mCursorHeight / 2 + insetY);
        return;
    }
    Blit(mNewCursorArea, part.InArea(), mOldCursorArea, part.InArea());
    Graphics area(mNewCursorAreaImage);
    area.DrawImage(mCursorImage, insetX, insetY);
    Blit(surface, part.mOnSurface, mNewCursorArea, part.InArea());
}

void DDInterface::MoveCursor(IDirectDrawSurface* surface, bool screenCoords, int32_t x, int32_t y)
{
    CritSectGuard guard(mCritSect);
    if (!mCursorImage || !mPrimarySurface || !surface)
    {
        mHasOldCursorArea = false;
        return;
    }
    const Rect primaryRect = SurfaceRect(mPrimarySurface);
    const Rect displayRect(0, 0, mWidth, mHeight);
    const POINT origin = ClientOrigin(screenCoords);
    const int32_t drawnX = mCursorDrawnX;
    const int32_t drawnY = mCursorDrawnY;
    const CursorPart oldPart =
        PartOfBox(drawnX, drawnY, mCursorWidth, mCursorHeight, displayRect, origin);
    const CursorPart newPart = PartOfBox(x, y, mCursorWidth, mCursorHeight, displayRect, origin);
    const int32_t insetX = (mCursorWidth - mCursorImage->GetWidth()) / 2;
    const int32_t insetY = (mCursorHeight - mCursorImage->GetHeight()) / 2;

    if (!newPart.IsEmpty())
        SaveUnder(mNewCursorArea, surface, newPart, primaryRect);

    // Where the boxes overlap, the new save caught the old cursor: put the
    // clean picture from the old save there, and the new cursor into the old
    // save, so that restoring the old place already shows the cursor moved.
    const int32_t dx = x - drawnX;
    const int32_t dy = y - drawnY;
    const Rect overlap = Rect(dx, dy, mCursorWidth, mCursorHeight)
                             .Intersection(Rect(0, 0, mCursorWidth, mCursorHeight));
    if (overlap.mWidth > 0 && overlap.mHeight > 0)
    {
        Blit(mNewCursorArea,
             Rect(overlap.mX - dx, overlap.mY - dy, overlap.mWidth, overlap.mHeight),
             mOldCursorArea, overlap);
        Graphics oldArea(mOldCursorAreaImage);
        oldArea.DrawImage(mCursorImage, dx + insetX, dy + insetY);
    }

    if (!oldPart.IsEmpty())
        Blit(surface, oldPart.mOnSurface, mOldCursorArea, oldPart.InArea());
    const Rect wholeArea(0, 0, mCursorWidth, mCursorHeight);
    Blit(mOldCursorArea, wholeArea, mNewCursorArea, wholeArea);
    Graphics newArea(mNewCursorAreaImage);
    newArea.DrawImage(mCursorImage, insetX, insetY);
    if (!newPart.IsEmpty())
        Blit(surface, newPart.mOnSurface, mNewCursorArea, newPart.InArea());
    mCursorDrawnX = x;
    mCursorDrawnY = y;
}

void DDInterface::RestoreCursorArea(IDirectDrawSurface* surface, bool screenCoords)
{
    CritSectGuard guard(mCritSect);
    if (!mHasOldCursorArea || !mPrimarySurface || !surface)
        return;
    const CursorPart part = PartOfBox(mCursorDrawnX, mCursorDrawnY, mCursorWidth, mCursorHeight,
                                      Rect(0, 0, mWidth, mHeight), ClientOrigin(screenCoords));
    Blit(surface, part.mOnSurface, mOldCursorArea, part.InArea());
    mHasOldCursorArea = false;
}

} // namespace Vela
