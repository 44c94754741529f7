/*
 * Shows the finished frame on the screen while holding the display lock. Redraw picks one of three
 * ways: a copy to the window, a copy to the back buffer followed by a flip, or a plain full-screen
 * copy. To copy less, it relies on the screen image's record of written blocks and, in full
 * screen, on one record for each page of what may differ from the frame. Those records have to
 * follow each copy, flip and cursor drawing, and whenever the contents become uncertain they are
 * marked whole, which forces a full copy.
 */
#include "framework/display/DDInterface.h"

#include "framework/app/VelaAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/graphics/DDImage.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/PartBlit.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/time/Clock.h"
#include "platform/window/WindowApi.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace Vela
{

namespace
{

// Bounds each polling loop on the scan line, so that a display whose line never advances cannot
// hold up the present.
constexpr DWORD kPollLimitMs = 200;

RECT Moved(RECT rect, POINT by)
{
    return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

} // namespace

POINT DDInterface::ClientOrigin(bool screenCoords) const
{
    // Without screen coordinates the origin stays at 0, 0, which suits drawing into an offscreen
    // surface.
    POINT origin = {0, 0};
    if (screenCoords)
        ClientToScreen(mHWnd, &origin);
    return origin;
}

bool DDInterface::Redraw(const Rect* rect)
{
    const auto asked = std::chrono::steady_clock::now();
    CritSectGuard guard(mCritSect);
    const int64_t waited = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - asked)
                               .count();
    // The cap is about 35 minutes in microseconds and only guards the narrowing to 32 bits.
    if (waited > mLongestPresentWait)
        mLongestPresentWait = static_cast<int32_t>(std::min<int64_t>(waited, INT32_MAX));
    if (!mInitialized)
        return false;
    // A kept draw that did not come again this frame leaves the picture where it stood.
    if (mScreenImage != nullptr)
        mScreenImage->SettleStanding(nullptr);
    // From here SetCursorPos only stores the position and does not wait for the lock. Every return
    // below has to clear the flag, or the cursor would stop moving between frames.
    mInRedraw = true;
    if (mIs3D)
    {
        // A failure anywhere in the frame takes the display out of 3D; the
        // application then makes it again in 2D. The text is cleared once seen.
        const bool failed = !D3DInterface::sErrorString.empty();
        D3DInterface::sErrorString.clear();
        if (failed)
        {
            mInRedraw = false;
            mIs3D = false;
            return false;
        }
        // The scene must be closed before its surface is copied to the screen.
        mD3DInterface->EndSceneIfActive();
    }

    const Rect area = rect ? *rect : Rect(0, 0, mWidth, mHeight);
    // Right and bottom lie one past the last pixel. A 100 x 50 area at 10, 20 becomes 10, 20, 110,
    // 70, and with the client area at 300, 200 it lands on 310, 220, 410, 270.
    RECT srcRect = {area.mX, area.mY, area.mX + area.mWidth, area.mY + area.mHeight};
    RECT destRect = Moved(srcRect, ClientOrigin(mIsWindowed));

    HRESULT result;
    const char* tag;
    if (mIsWindowed)
    {
        tag = "Redraw Windowed";
        const bool waitForBlank = mApp->mWaitForVSync && !mApp->mNoWindowedVSync;
        // The cursor goes into the frame and comes off the drawn surface again
        // once it is shown, so that the next frame does not carry it along.
        IDirectDrawSurface* frame = mVideoOnlyDraw ? mSecondarySurface : mDrawSurface;
        if (mVideoOnlyDraw && waitForBlank)
            mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        // The position is fixed once for this frame. The cursor thread may store a new one at any
        // moment, but drawing and restoring must use the same box.
        mCursorDrawnX = mCursorX.load();
        mCursorDrawnY = mCursorY.load();
        DrawCursor(frame, false);
        const bool cursorDrawn = mHasOldCursorArea;
        if (!mVideoOnlyDraw && waitForBlank)
            result = PresentWithoutTearing(destRect, srcRect);
        else if (!mVideoOnlyDraw)
            result = CopyFrameToScreen(destRect, srcRect, rect != nullptr);
        else
            result = mPrimarySurface->Blt(&destRect, frame, &srcRect, DDBLT_WAIT, nullptr);
        if (cursorDrawn)
        {
            RestoreCursorArea(frame, false);
            // RestoreCursorArea cleared the flag for the drawn surface, yet the screen still shows
            // the cursor and the save area still holds what it covers. SetCursorPos needs the flag
            // to move that cursor.
            mHasOldCursorArea = true;
        }
        // The cursor's box was put back from its save: the next copy takes it along. A copy of
        // a part leaves the rest to a later one.
        if (mScreenImage != nullptr && !mVideoOnlyDraw && rect == nullptr && SUCCEEDED(result))
        {
            mScreenImage->mWrittenSinceShown.Clear(mScreenImage->mWidth, mScreenImage->mHeight);
            if (cursorDrawn)
                mScreenImage->mWrittenSinceShown.Add(
                    Rect(mCursorDrawnX - mCursorWidth / 2, mCursorDrawnY - mCursorHeight / 2,
                         mCursorWidth, mCursorHeight));
        }
    }
    else if (!mApp->mInSystemDialog && mApp->mPageFlippingAllowed)
    {
        tag = "Redraw FullScreen Flip";
        if (!mVideoOnlyDraw)
            CopyFrameToBackBuffer(destRect, srcRect, rect != nullptr);
        else
            ForgetPages();
        mCursorDrawnX = mCursorX.load();
        mCursorDrawnY = mCursorY.load();
        // Drawn after the frame copy, which would otherwise paint over it.
        DrawCursor(mSecondarySurface, true);
        // Noted before the swap below, so that the mark travels with the page that carries the
        // cursor.
        if (mHasOldCursorArea)
            NoteCursorOnPage(mBackPageUnlike, mCursorDrawnX, mCursorDrawnY);
        result = mPrimarySurface->Flip(nullptr, DDFLIP_WAIT);
        // The flip exchanges the pages, so their records change places too. After a failed flip it
        // is not known which page is which.
        if (SUCCEEDED(result))
            std::swap(mBackPageUnlike, mShownPageUnlike);
        else
            ForgetPages();
    }
    else
    {
        tag = "Redraw FullScreen Blt";
        // This copy writes straight onto the page shown, past the page records.
        ForgetPages();
        result = mPrimarySurface->Blt(&destRect, mDrawSurface, &srcRect, DDBLT_WAIT, nullptr);
    }
    mInRedraw = false;
    return !CheckDDError(result, tag);
}

DDImage* DDInterface::FollowedImage(bool whole) const
{
    DDImage* image = mScreenImage;
    // The 3D device draws behind the image's back.
    return whole || image == nullptr || mIs3D || image->mSurface != mDrawSurface ? nullptr
                                                                                 : image;
}

HRESULT DDInterface::CopyFrameToScreen(RECT destRect, RECT srcRect, bool whole)
{
    DDImage* image = FollowedImage(whole);
    // The record counts only if it is not marked whole and has the image's present size. Redraw
    // clears it after a successful full present, not this method.
    const bool known = image != nullptr && !image->mWrittenSinceShown.IsWhole() &&
                       image->mWrittenSinceShown.Width() == image->mWidth &&
                       image->mWrittenSinceShown.Height() == image->mHeight;
    if (!known)
        return mPrimarySurface->Blt(&destRect, mDrawSurface, &srcRect, DDBLT_WAIT, nullptr);
    return Platform::BltParts(mPrimarySurface, destRect, mDrawSurface, srcRect,
                              PartsOf(image->mWrittenSinceShown));
}

const std::vector<RECT>& DDInterface::PartsOf(const WrittenRows& written)
{
    // Both vectors are members reused from frame to frame, so the returned reference holds only
    // until the next call. A block at 10, 20 of 64 x 64 becomes 10, 20, 74, 84.
    written.Rectangles(mWrittenRects);
    mWrittenParts.clear();
    for (const Rect& part : mWrittenRects)
        mWrittenParts.push_back(
            {part.mX, part.mY, part.mX + part.mWidth, part.mY + part.mHeight});
    return mWrittenParts;
}

HRESULT DDInterface::CopyFrameToBackBuffer(RECT destRect, RECT srcRect, bool whole)
{
    DDImage* image = FollowedImage(whole);
    if (image == nullptr)
    {
        ForgetPages();
        // Nothing is to be followed until the pages are known again.
        if (mScreenImage != nullptr)
            mScreenImage->mWrittenSinceShown.MarkWhole();
        return mSecondarySurface->Blt(&destRect, mDrawSurface, &srcRect, DDBLT_WAIT, nullptr);
    }
    WrittenRows& written = image->mWrittenSinceShown;
    // Records of another size, as after Init, are started again at the image's size and marked
    // whole, which makes this copy a full one.
    if (mBackPageUnlike.Width() != image->mWidth || mBackPageUnlike.Height() != image->mHeight)
        ForgetPages();
    if (written.Width() != image->mWidth || written.Height() != image->mHeight)
        written.MarkWhole();
    // Outside these the two pages and the frame are all alike.
    mPageCopy = mBackPageUnlike;
    mPageCopy.Add(mShownPageUnlike);
    mPageCopy.Add(written);
    HRESULT result;
    if (mPageCopy.IsWhole())
        result = mSecondarySurface->Blt(&destRect, mDrawSurface, &srcRect, DDBLT_WAIT, nullptr);
    else
        result = Platform::BltParts(mSecondarySurface, destRect, mDrawSurface, srcRect,
                                    PartsOf(mPageCopy));
    if (FAILED(result))
    {
        ForgetPages();
        return result;
    }
    mBackPageUnlike.Clear(image->mWidth, image->mHeight);
    // The page shown did not get this frame's blocks, so it takes them over before the written
    // record is emptied.
    mShownPageUnlike.Add(written);
    written.Clear(image->mWidth, image->mHeight);
    return result;
}

void DDInterface::ForgetPages()
{
    const int32_t width = mScreenImage != nullptr ? mScreenImage->mWidth : 0;
    const int32_t height = mScreenImage != nullptr ? mScreenImage->mHeight : 0;
    for (WrittenRows* page : {&mBackPageUnlike, &mShownPageUnlike})
    {
        // Clear sets the size of the record, and MarkWhole then declares all of it unknown.
        page->Clear(width, height);
        page->MarkWhole();
    }
}

void DDInterface::NoteCursorOnPage(WrittenRows& page, int32_t x, int32_t y) const
{
    // The position is the middle of the box: a cursor at 100, 100 with the 64 x 64 box marks 68 to
    // 132 both ways.
    page.Add(Rect(x - mCursorWidth / 2, y - mCursorHeight / 2, mCursorWidth, mCursorHeight));
}

HRESULT DDInterface::PresentWithoutTearing(RECT destRect, RECT srcRect)
{
    const int32_t half = std::min<int32_t>(mApp->mHeight / 2, srcRect.bottom - srcRect.top);
    const int64_t middleLine = int64_t{destRect.top} + half;
    const int64_t bottomLine = int64_t{destRect.top} + mHeight;
    const int64_t screenHeight = GetSystemMetrics(SM_CYSCREEN);

    bool split = false;
    DWORD lastLine = 0;
    // Three misses in a row end the polling, which can cost up to 200 ms each time, and later
    // presents go directly to the vertical blank.
    if (mScanLineFailCount < 3)
    {
        bool seenBeforeMiddle = false;
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps round to zero.
        while (GetTickCount() - start < kPollLimitMs)
        {
            DWORD line = 0;
            const HRESULT result = mDD->GetScanLine(&line);
            // A blank in progress counts as past the middle, since the beam is then outside the
            // picture. So does a line at or beyond the screen's height, for a window whose middle
            // lies below the screen. Any other failure ends the polling.
            const bool pastMiddle = SUCCEEDED(result) ? line >= middleLine || line >= screenHeight
                                                      : result == DDERR_VERTICALBLANKINPROGRESS;
            if (FAILED(result) && !pastMiddle)
                break;
            if (SUCCEEDED(result))
                lastLine = line;
            // Only a crossing seen to happen allows the split. Readings of 390, 398 and 401 with
            // the middle at 400 split at 401, while a first reading of 500 has to wait for the
            // beam to come round again.
            if (!pastMiddle)
                seenBeforeMiddle = true;
            else if (seenBeforeMiddle)
            {
                split = true;
                break;
            }
        }
        if (!split)
            ++mScanLineFailCount;
    }
    if (!split)
    {
        mDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        return mPrimarySurface->Blt(&destRect, mDrawSurface, &srcRect, DDBLT_WAIT, nullptr);
    }

    mScanLineFailCount = 0;
    // The beam has just left the upper half, so that half can be replaced without being caught in
    // the middle.
    RECT destTop = {destRect.left, destRect.top, destRect.right, destRect.top + half};
    RECT srcTop = {srcRect.left, srcRect.top, srcRect.right, srcRect.top + half};
    mPrimarySurface->Blt(&destTop, mDrawSurface, &srcTop, DDBLT_WAIT, nullptr);
    // Wait until the beam has wrapped or passed the bottom of the picture.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kPollLimitMs)
    {
        DWORD line = 0;
        if (FAILED(mDD->GetScanLine(&line)))
            continue;
        // With the last line at 401 and the bottom at 700, a reading of 450 waits on, while 12 or
        // 700 lets the lower half be copied. Failed readings are retried until the time limit,
        // after which the copy goes ahead anyway.
        if (line < lastLine || line >= bottomLine)
            break;
    }
    // Starts on the line where the upper part ended, so the two copies meet without gap or
    // overlap.
    RECT destBottom = {destRect.left, destRect.top + half, destRect.right, destRect.bottom};
    RECT srcBottom = {srcRect.left, srcRect.top + half, srcRect.right, srcRect.bottom};
    return mPrimarySurface->Blt(&destBottom, mDrawSurface, &srcBottom, DDBLT_WAIT, nullptr);
}

} // namespace Vela
