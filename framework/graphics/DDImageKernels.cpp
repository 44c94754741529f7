/*
 * Draws fills, lines and blits straight into the locked pixels of a DirectDraw surface by way of
 * SurfaceDraw. BeginSurfaceDraw takes the lock and describes the pixels in mLockedTarget and
 * mLockedChannels, which the draws share; after it succeeds, UnlockSurface must follow.
 * DrawOnSurface wraps that pair around a callable, while BltSourceOnSurface handles it by itself
 * because it may hand the copy to DirectDraw instead. The named blits differ only in the mode they
 * pass on.
 */
#include "framework/graphics/DDImage.h"

#include "framework/display/DDInterface.h"
#include "framework/display/SurfaceDraw.h"
#include "framework/display/SurfaceKernelTable.h"
#include "framework/display/SurfaceSourceOf.h"
#include "framework/display/SurfaceTarget.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <typeinfo>

namespace Vela
{

// Returns true with the surface locked and mLockedTarget filled. After false the caller must
// neither draw nor call UnlockSurface.
bool DDImage::BeginSurfaceDraw()
{
    if (mVideoOnly || !GetSurface() || !LockSurface())
        return false;
    const DDSURFACEDESC& desc = mLockedSurfaceDesc;
    // A lock taken again inside the outermost one may move the pixels.
    if (mLockedTargetKnown && mLockedTarget.mBits == desc.lpSurface)
        return true;
    // Reached when no target is known or the pixels lie at another address. A nested lock at the
    // same address keeps the description it has.
    SurfaceTarget& target = mLockedTarget;
    target.mBits = static_cast<uint8_t*>(desc.lpSurface);
    target.mPitch = desc.lPitch;
    target.mWidth = static_cast<int32_t>(desc.dwWidth);
    target.mHeight = static_cast<int32_t>(desc.dwHeight);
    target.mBitCount = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount);
    target.mRedMask = desc.ddpfPixelFormat.dwRBitMask;
    target.mGreenMask = desc.ddpfPixelFormat.dwGBitMask;
    target.mBlueMask = desc.ddpfPixelFormat.dwBBitMask;
    target.mKernels = nullptr;
    mLockedChannels = mDDInterface->GetSurfaceChannels();
    // The kernels are looked up once and kept for later locks. While none has been found, the
    // search is made again whenever the target is refilled.
    if (!mSurfaceKernels)
        mSurfaceKernels = FindSurfaceKernels(target, mLockedChannels);
    target.mKernels = mSurfaceKernels;
    mLockedTargetKnown = true;
    return true;
}

bool DDImage::BeginSurfaceDraw(SurfaceTarget& target, SurfaceChannels& channels)
{
    if (!BeginSurfaceDraw())
        return false;
    // Copies are handed out, so a nested lock that refills the members does not change the
    // caller's values.
    target = mLockedTarget;
    channels = mLockedChannels;
    return true;
}

// Runs the callable between one lock and its unlock. If the surface cannot be locked, the callable
// is not run and the draw is dropped silently. The callable must leave the lock to this method.
template <class Draw> void DDImage::DrawOnSurface(Draw draw)
{
    SurfaceTarget target;
    SurfaceChannels channels;
    if (!BeginSurfaceDraw(target, channels))
        return;
    draw(target, channels);
    UnlockSurface();
}

void DDImage::FillRectOnSurface(const Rect& rect, const Color& color)
{
    // The last argument chooses adding over replacing; it is all that separates this fill from its
    // additive twin.
    DrawOnSurface([&](const SurfaceTarget& target, const SurfaceChannels& channels)
                  { SurfaceDraw::FillRect(target, channels, rect, color, false); });
}

void DDImage::FillRectOnSurfaceAdditive(const Rect& rect, const Color& color)
{
    DrawOnSurface([&](const SurfaceTarget& target, const SurfaceChannels& channels)
                  { SurfaceDraw::FillRect(target, channels, rect, color, true); });
}

void DDImage::DrawLineOnSurface(double startX, double startY, double endX, double endY,
                                const Color& color)
{
    DrawOnSurface(
        [&](const SurfaceTarget& target, const SurfaceChannels& channels)
        { SurfaceDraw::DrawLine(target, channels, startX, startY, endX, endY, color, false); });
}

void DDImage::DrawLineOnSurfaceAdditive(double startX, double startY, double endX, double endY,
                                        const Color& color)
{
    DrawOnSurface(
        [&](const SurfaceTarget& target, const SurfaceChannels& channels)
        { SurfaceDraw::DrawLine(target, channels, startX, startY, endX, endY, color, true); });
}

void DDImage::BltOnSurface(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                           const Color& color)
{
    BltSourceOnSurface(image, x, y, srcRect, color, SurfaceDraw::BlitMode::Normal);
}

void DDImage::BltOnSurfaceAdditive(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                   const Color& color)
{
    BltSourceOnSurface(image, x, y, srcRect, color, SurfaceDraw::BlitMode::Additive);
}

void DDImage::BltMirrorOnSurface(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                 const Color& color)
{
    BltSourceOnSurface(image, x, y, srcRect, color, SurfaceDraw::BlitMode::MirrorNormal);
}

void DDImage::BltMirrorOnSurfaceAdditive(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                         const Color& color)
{
    BltSourceOnSurface(image, x, y, srcRect, color, SurfaceDraw::BlitMode::MirrorAdditive);
}

// Works out how the source is to be read, then draws it in the given mode. There are three ways:
// volatile pixels as they stand, a copy by DirectDraw from surface to surface, or words cached
// with the source.
void DDImage::BltSourceOnSurface(Image* image, int32_t x, int32_t y, const Rect& srcRect,
                                 const Color& color, SurfaceDraw::BlitMode mode)
{
    using Mode = SurfaceDraw::BlitMode;
    // Images of the application are DDImages: comparing the exact type finds
    // most sources without a search of the class tree.
    DDImage* surfaceSource = image && typeid(*image) == typeid(DDImage)
                                 ? static_cast<DDImage*>(image)
                                 : dynamic_cast<DDImage*>(image);
    MemoryImage* source = surfaceSource ? surfaceSource : dynamic_cast<MemoryImage*>(image);
    // The source is tested before the lock is taken, so that returning here leaves nothing to
    // unlock.
    if (!source || !BeginSurfaceDraw())
        return;
    const bool sourceHasSurface = surfaceSource && surfaceSource->mSurface;
    const bool white = color == Color::White;
    const bool additive = mode == Mode::Additive || mode == Mode::MirrorAdditive;
    // Only an untinted normal blit reads volatile pixels directly. With a tint, adding or
    // mirroring, even a volatile source goes through CachedSurfaceSource.
    if (mode == Mode::Normal && source->mVolatile && !sourceHasSurface && white)
    {
        // Pixels that change every frame are read as they are, without caches.
        mode = Mode::Volatile;
    }
    else if (mode == Mode::Normal && white && sourceHasSurface)
    {
        // mHasAlpha is read on the next line and must be current: a source with alpha needs
        // blending, which the surface copy cannot do.
        source->UpdateAlphaFlags();
        // When the copy is refused, the lock is still held and the kernels below draw the picture
        // instead.
        if (!source->mHasAlpha && BltSurfaceToSurface(surfaceSource, x, y, srcRect))
        {
            UnlockSurface();
            return;
        }
    }
    // Both bring the source's alpha flags up to date first.
    const SurfaceSource words =
        mode == Mode::Volatile
            ? VolatileSurfaceSource(*source)
            : CachedSurfaceSource(*source, mDDInterface, additive,
                                  !mSurfaceKernels || mSurfaceKernels->mReadsRuns);
    // The target described by BeginSurfaceDraw is good only while the lock is held, so the unlock
    // comes last.
    SurfaceDraw::Blt(mLockedTarget, mLockedChannels, words, x, y, srcRect, color, mode);
    UnlockSurface();
}

// Lets DirectDraw copy the rectangle. False means that nothing was touched and the caller must
// draw by itself; true means that the copy was handed over. It may be called with this surface
// locked.
bool DDImage::BltSurfaceToSurface(DDImage* source, int32_t x, int32_t y, const Rect& srcRect)
{
    if (!source || !source->mSurface || source == this)
        return false;
    // Video memory is not pulled into a system-memory destination.
    if (!mWantVideoMemory && source->mWantVideoMemory)
        return false;
    // DirectDraw does not blit to a locked surface, so the caller's lock is let go for the copy.
    // mLockCount keeps its value, because the lock is taken again below and the callers still owe
    // their unlocks.
    if (mLockCount > 0)
        mSurface->Unlock(mLockedSurfaceDesc.lpSurface);
    RECT destRect = {x, y, x + srcRect.mWidth, y + srcRect.mHeight};
    RECT sourceRect = {srcRect.mX, srcRect.mY, srcRect.mX + srcRect.mWidth,
                       srcRect.mY + srcRect.mHeight};
    mSurface->Blt(&destRect, source->mSurface, &sourceRect,
                  DDBLT_WAIT | (source->mHasTrans ? DDBLT_KEYSRC : 0), nullptr);
    // The new lock refills mLockedSurfaceDesc, as the pixels may have moved. If it fails, the
    // count drops to zero to record that no lock is held.
    if (mLockCount > 0 &&
        FAILED(mSurface->Lock(nullptr, &mLockedSurfaceDesc, DDLOCK_WAIT, nullptr)))
        mLockCount = 0;
    return true;
}

} // namespace Vela
