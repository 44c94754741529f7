/*
 * Draws on, locks, flips and describes a surface whose pixels live in a shared PixelBuffer. A
 * write to the primary marks the screen dirty and, on the video thread, presents at once; a write
 * to a back buffer only records where it may differ from the page shown. A flip swaps the two
 * buffers and passes that record to the screen, so the rest need not be drawn again. Both
 * interface versions lead into the same helpers. Separate mutexes guard which buffer a surface
 * holds, the record of differences, and the pixels.
 */
#include "platform/ddraw/DirectDrawSurfaceObject.h"

#include "platform/ddraw/DirectDrawClipperObject.h"
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/ddraw/SurfaceBlitter.h"
#include "platform/ddraw/SurfaceRegistry.h"
#include "platform/desktop/PixelConverter.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/window/MessagePump.h"
#include "platform/window/VideoBackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace Platform
{

DirectDrawSurfaceObject::DirectDrawSurfaceObject(std::shared_ptr<PixelBuffer> pixels, DWORD caps,
                                                 DWORD caps2, std::shared_ptr<DisplayState> display,
                                                 bool primary)
    : mPixels(std::move(pixels)), mCaps(caps), mCaps2(caps2), mDisplay(std::move(display)),
      mPrimary(primary)
{
    SurfaceRegistry::Instance().Add(this);
    // The screen takes its picture from the primary through this plain pointer, which the
    // destructor withdraws.
    if (mPrimary)
        EmulatedScreen::Instance().SetSource(this);
}

DirectDrawSurfaceObject::~DirectDrawSurfaceObject()
{
    if (mPrimary)
    {
        // Withdrawn first, while the pixels and mutexes that a reading of the picture needs still
        // exist.
        EmulatedScreen::Instance().ClearSource(this);
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        if (mDisplay->primary == this)
            mDisplay->primary = nullptr;
    }
    // A DC that was never released still points into this surface's pixels, so it has to go before
    // they do.
    if (mDC != nullptr)
        DeleteSurfaceDC(mDC);
    if (mBackBuffer != nullptr)
    {
        {
            // The application may hold a reference of its own, and the back buffer then lives on.
            // Its pointer to this surface is cleared under the lock that users of mFront take, so
            // none of them follows it afterwards.
            std::lock_guard<std::mutex> lock(mBackBuffer->mUnlikeFrontMutex);
            mBackBuffer->mFront = nullptr;
        }
        mBackBuffer->Release();
    }
    if (mClipper != nullptr)
        mClipper->Release();
    if (mPalette != nullptr)
        mPalette->Release();
    SurfaceRegistry::Instance().Remove(this);
}

HRESULT DirectDrawSurfaceObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    // Both interfaces bring an IUnknown base; answering with the older one each time gives the
    // object a single COM identity.
    if (iid == IID_IDirectDrawSurface || iid == IID_IUnknown)
        *object = static_cast<IDirectDrawSurface*>(this);
    else if (iid == IID_IDirectDrawSurface7)
        *object = static_cast<IDirectDrawSurface7*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG DirectDrawSurfaceObject::AddRef()
{
    return ++mReferences;
}

ULONG DirectDrawSurfaceObject::Release()
{
    // A local copy, as the member is gone after the delete.
    const ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

// Returns a counted pointer taken under the lock. A flip may swap the buffers while the caller
// works, but the caller keeps the one it began with, and that one stays alive.
std::shared_ptr<PixelBuffer> DirectDrawSurfaceObject::Pixels()
{
    std::lock_guard<std::mutex> lock(mStorageMutex);
    return mPixels;
}

// Follows each write whose extent is a rectangle; null means the whole surface. A back buffer only
// notes the difference, and a surface that is neither page of a flipping pair has nothing to do.
void DirectDrawSurfaceObject::Changed(const RECT* area)
{
    NoteUnlikeFront(area);
    if (!mPrimary)
        return;
    // The page shown changed there: the back buffer may differ from it there now.
    if (mBackBuffer != nullptr)
        mBackBuffer->NoteUnlikeFront(area);
    if (area != nullptr)
        EmulatedScreen::Instance().MarkDirty(*area);
    else
        EmulatedScreen::Instance().MarkDirty();
    // Presenting happens on the video thread only. A write from another thread leaves the dirty
    // mark for a later present.
    if (Video().IsVideoThread())
        MessagePump::Instance().PresentNow();
}

// Adds an area, or everything for null, to the record of where this back buffer may differ from
// the front. Differences only accumulate here; BltParts is the one place that starts the record
// afresh.
void DirectDrawSurfaceObject::NoteUnlikeFront(const RECT* area)
{
    std::lock_guard<std::mutex> lock(mUnlikeFrontMutex);
    // A surface without a front has nothing to differ from. This covers the primary itself and a
    // back buffer whose front is gone.
    if (mFront == nullptr)
        return;
    if (area != nullptr)
        mUnlikeFront.Add(*area);
    else
        mUnlikeFront.MarkAll();
}

void DirectDrawSurfaceObject::NoteUnlikeFront(const ChangedRows& rows)
{
    std::lock_guard<std::mutex> lock(mUnlikeFrontMutex);
    if (mFront != nullptr)
        mUnlikeFront.Add(rows);
}

// Gives the pixels of the page shown, or null unless this is an attached back buffer. The front's
// storage lock is taken inside the difference lock; FlipWith releases the storage locks before it
// takes the difference lock, so the two cannot block each other.
std::shared_ptr<PixelBuffer> DirectDrawSurfaceObject::FrontPixels()
{
    std::lock_guard<std::mutex> lock(mUnlikeFrontMutex);
    return mFront != nullptr ? mFront->Pixels() : nullptr;
}

// The extent of the write is not known, so the whole surface counts as different from the front.
// The screen is not marked dirty.
void DirectDrawSurfaceObject::NoteWrittenOutside()
{
    NoteUnlikeFront(nullptr);
}

// The variant for exact rows. Unlike the rectangle variant it records nothing for a back buffer,
// so its callers must use NoteUnlikeFront there.
void DirectDrawSurfaceObject::Changed(const ChangedRows& rows)
{
    if (!mPrimary)
        return;
    if (mBackBuffer != nullptr)
        mBackBuffer->NoteUnlikeFront(rows);
    EmulatedScreen::Instance().MarkDirty(rows);
    if (Video().IsVideoThread())
        MessagePump::Instance().PresentNow();
}

HRESULT DirectDrawSurfaceObject::Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect,
                                     DWORD flags, LPDDBLTFX effects)
{
    // A surface of some other class becomes null here, and is then refused like a missing source
    // unless the blit is a colour fill.
    return BltFrom(destRect, dynamic_cast<DirectDrawSurfaceObject*>(source), sourceRect, flags,
                   effects);
}

HRESULT DirectDrawSurfaceObject::Blt(LPRECT destRect, IDirectDrawSurface7* source,
                                     LPRECT sourceRect, DWORD flags, LPDDBLTFX effects)
{
    return BltFrom(destRect, dynamic_cast<DirectDrawSurfaceObject*>(source), sourceRect, flags,
                   effects);
}

// Does the work of both Blt overloads. A fill needs no source; a copy onto either page of a
// flipping pair records the exact rows changed, and anything else reports its target rectangle.
HRESULT DirectDrawSurfaceObject::BltFrom(LPRECT destRect, DirectDrawSurfaceObject* source,
                                         LPRECT sourceRect, DWORD flags, LPDDBLTFX effects)
{
    if (mLost || (source != nullptr && source->mLost))
        return DDERR_SURFACELOST;
    // A locked surface is being written through a raw pointer that no mutex covers, so the blit is
    // refused instead of waiting.
    if (IsLockedNow() || (source != nullptr && source->IsLockedNow()))
        return DDERR_SURFACEBUSY;
    std::shared_ptr<PixelBuffer> dest = Pixels();
    RECT whole = {0, 0, dest->Width(), dest->Height()};
    const RECT target = destRect != nullptr ? *destRect : whole;
    RECT clip;
    // Stays false without a clipper, and also when its window is null or gone; the blitter then
    // gets no clip rectangle.
    const bool clipped = mClipper != nullptr && mClipper->ClipRect(&clip);

    HRESULT result;
    if (flags & DDBLT_COLORFILL)
    {
        if (effects == nullptr || effects->dwSize != sizeof(DDBLTFX))
            return DDERR_INVALIDPARAMS;
        std::lock_guard<std::mutex> lock(dest->Mutex());
        result =
            SurfaceBlitter::Fill(*dest, target, effects->dwFillColor, clipped ? &clip : nullptr);
    }
    else
    {
        if (source == nullptr)
            return DDERR_INVALIDPARAMS;
        // The key belongs to the source surface and must have been set there with SetColorKey.
        if ((flags & DDBLT_KEYSRC) && !source->mHasSourceKey)
            return DDERR_NOCOLORKEY;
        std::shared_ptr<PixelBuffer> from = source->Pixels();
        const RECT sourceWhole = {0, 0, from->Width(), from->Height()};
        const RECT read = sourceRect != nullptr ? *sourceRect : sourceWhole;
        const DDCOLORKEY key = source->mSourceKey;
        // Onto the screen, or onto a back buffer (which the flip then tells the screen about),
        // the part written is noted: the present compares it with what it showed.
        std::shared_ptr<PixelBuffer> front = FrontPixels();
        // False for a back buffer that is filled from the page shown itself; such a copy takes the
        // ordinary way below and reports its whole target.
        const bool onBack = front != nullptr && front != dest && front != from;
        if ((mPrimary || onBack) && from != dest)
        {
            // Kept per thread and cleared, as the two below: a frame's blits would otherwise
            // allocate a record of every row each time. Each is used up before a present, the
            // one thing these calls reach that could draw again.
            thread_local ChangedRows changes;
            changes.Clear();
            {
                // scoped_lock takes both without deadlock, even if another thread blits the
                // opposite way at that moment.
                std::scoped_lock lock(dest->Mutex(), from->Mutex());
                result = SurfaceBlitter::Copy(*dest, target, *from, read,
                                              (flags & DDBLT_KEYSRC) ? &key : nullptr,
                                              clipped ? &clip : nullptr, &changes);
            }
            if (FAILED(result))
                return result;
            // Runs after the pixel locks are released, because a present reads the primary's
            // pixels under the same mutex.
            if (mPrimary)
                Changed(changes);
            else
                NoteUnlikeFront(changes);
            return result;
        }
        // One buffer has one mutex, and locking that twice from one thread would hang; hence the
        // single lock for a copy within a surface.
        if (from == dest)
        {
            std::lock_guard<std::mutex> lock(dest->Mutex());
            result = SurfaceBlitter::Copy(*dest, target, *from, read,
                                          (flags & DDBLT_KEYSRC) ? &key : nullptr,
                                          clipped ? &clip : nullptr);
        }
        else
        {
            std::scoped_lock lock(dest->Mutex(), from->Mutex());
            result = SurfaceBlitter::Copy(*dest, target, *from, read,
                                          (flags & DDBLT_KEYSRC) ? &key : nullptr,
                                          clipped ? &clip : nullptr);
        }
    }
    if (SUCCEEDED(result))
    {
        // Only the target changed; the clipper may have cut it further.
        RECT changed = {std::max<LONG>(target.left, 0), std::max<LONG>(target.top, 0),
                        std::min<LONG>(target.right, dest->Width()),
                        std::min<LONG>(target.bottom, dest->Height())};
        // On a 640 by 480 surface a target of {-10, 20, 100, 500} is reported as {0, 20, 100,
        // 480}.
        Changed(&changed);
    }
    return result;
}

// Copies only the given parts of the source rectangle, without scaling or colour key. Parts are in
// source coordinates. The caller promises that outside them a back buffer already equals the page
// shown, since the record of differences is rebuilt from the parts alone.
HRESULT DirectDrawSurfaceObject::BltParts(const RECT& destRect, DirectDrawSurfaceObject* source,
                                          const RECT& sourceRect, const std::vector<RECT>& parts)
{
    if (source == nullptr)
        return DDERR_INVALIDPARAMS;
    if (mLost || source->mLost)
        return DDERR_SURFACELOST;
    if (IsLockedNow() || source->IsLockedNow())
        return DDERR_SURFACEBUSY;
    // One offset is used to move every part, which works only if both rectangles have the same
    // size.
    if (destRect.right - destRect.left != sourceRect.right - sourceRect.left ||
        destRect.bottom - destRect.top != sourceRect.bottom - sourceRect.top)
        return DDERR_INVALIDRECT;
    std::shared_ptr<PixelBuffer> dest = Pixels();
    std::shared_ptr<PixelBuffer> from = source->Pixels();
    // Refused because both mutexes are taken below, and here they would be the same one.
    if (from == dest)
        return DDERR_INVALIDPARAMS;
    RECT clip;
    const bool clipped = mClipper != nullptr && mClipper->ClipRect(&clip);
    // With the destination at (100, 50) and the source at (0, 0), the part {10, 10, 30, 20} lands
    // on {110, 60, 130, 70}.
    const LONG dx = destRect.left - sourceRect.left;
    const LONG dy = destRect.top - sourceRect.top;
    thread_local ChangedRows changes;
    changes.Clear();
    HRESULT result = DD_OK;
    {
        std::scoped_lock lock(dest->Mutex(), from->Mutex());
        for (const RECT& part : parts)
        {
            const RECT read = {std::max(part.left, sourceRect.left),
                               std::max(part.top, sourceRect.top),
                               std::min(part.right, sourceRect.right),
                               std::min(part.bottom, sourceRect.bottom)};
            // A part that lies outside the source rectangle is empty after the cut and is skipped,
            // not treated as an error.
            if (SurfaceBlitter::Empty(read))
                continue;
            const RECT target = {read.left + dx, read.top + dy, read.right + dx, read.bottom + dy};
            result = SurfaceBlitter::Copy(*dest, target, *from, read, nullptr,
                                          clipped ? &clip : nullptr, &changes);
            if (FAILED(result))
                break;
        }
    }
    // A back buffer and the page shown are alike outside the parts, so the parts hold all
    // that differs between them.
    std::shared_ptr<PixelBuffer> front = mPrimary ? nullptr : FrontPixels();
    if (front != nullptr && front != dest && front != from)
    {
        std::lock_guard<std::mutex> lock(mUnlikeFrontMutex);
        // Replaces the old record instead of adding to it, which is what keeps the next flip
        // small. After a failed copy it is unknown how far the parts got, so everything is marked.
        mUnlikeFront.Clear();
        if (SUCCEEDED(result))
            mUnlikeFront.Add(changes);
        else
            mUnlikeFront.MarkAll();
        return result;
    }
    if (mPrimary)
        Changed(changes);
    else
    {
        // The rows variant of Changed ignores surfaces that are not the primary, so the bounding
        // rectangle goes through the other one.
        const RECT bounds = changes.Bounds();
        Changed(&bounds);
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::Flip(IDirectDrawSurface* /*target*/, DWORD flags)
{
    // Pacing comes first: if the last page has not had its time and the caller does not wait,
    // nothing is swapped. The target is ignored, as there is only one back buffer to flip to.
    const HRESULT waited = WaitForShownPage(flags);
    return waited != DD_OK ? waited : FlipWith(flags);
}

HRESULT DirectDrawSurfaceObject::Flip(IDirectDrawSurface7* /*target*/, DWORD flags)
{
    const HRESULT waited = WaitForShownPage(flags);
    return waited != DD_OK ? waited : FlipWith(flags);
}

// Holds flips to one per refresh of the screen. Surfaces that cannot flip pass at once and get
// their error from FlipWith.
HRESULT DirectDrawSurfaceObject::WaitForShownPage(DWORD flags)
{
    if (!mPrimary || mBackBuffer == nullptr)
        return DD_OK;
    using namespace std::chrono;
    int32_t hertz = 0;
    if (!EmulatedScreen::Instance().RefreshRate(&hertz) || hertz <= 0)
        hertz = 60;
    // At 60 Hz a page lasts 16666 microseconds. If the last one is due until 10000 and it is now
    // 5000, the flip sleeps until 10000 and the new page is due until 26666. After a long pause
    // the count starts from now, so no flips are saved up.
    const auto now = steady_clock::now();
    if (now < mPageShownUntil)
    {
        if (!(flags & DDFLIP_WAIT))
            return DDERR_WASSTILLDRAWING;
        std::this_thread::sleep_until(mPageShownUntil);
    }
    // The page flipped now stays on the screen for one refresh.
    mPageShownUntil = std::max(now, mPageShownUntil) + microseconds(1000000 / hertz);
    return DD_OK;
}

// Swaps the pages without any pacing, which lets FlipToFront use it directly.
HRESULT DirectDrawSurfaceObject::FlipWith(DWORD /*flags*/)
{
    if (!mPrimary || mBackBuffer == nullptr)
        return DDERR_NOTFLIPPABLE;
    if (mLost || mBackBuffer->mLost)
        return DDERR_SURFACELOST;
    if (IsLockedNow() || mBackBuffer->IsLockedNow())
        return DDERR_SURFACEBUSY;
    {
        // Only the buffers change places; the surface objects stay. The application's pointer to
        // the back buffer therefore names the page that is not shown, however often it flips.
        std::scoped_lock lock(mStorageMutex, mBackBuffer->mStorageMutex);
        std::swap(mPixels, mBackBuffer->mPixels);
        // Tracks odd and even flips: after two of them each surface has its first buffer back.
        mFlipped = !mFlipped;
    }
    // The pages swap places: the one shown now differs from the other where it did before.
    thread_local ChangedRows unlike;
    unlike.Clear();
    {
        // Copied out because Changed locks this same mutex through NoteUnlikeFront. The record
        // itself stays, as the difference between two pages is the same in both directions.
        std::lock_guard<std::mutex> lock(mBackBuffer->mUnlikeFrontMutex);
        unlike.Add(mBackBuffer->mUnlikeFront);
    }
    if (unlike.All())
        Changed();
    else
        Changed(unlike);
    return DD_OK;
}

// Undoes an odd number of flips, so that the page that was shown first is on the screen again;
// after an even number it is there already.
void DirectDrawSurfaceObject::FlipToFront()
{
    if (mFlipped)
        FlipWith(0);
}

// Takes over the caller's reference without an AddRef; the destructor releases it. The back buffer
// points back without a reference, as a counted pointer each way would keep both alive forever.
void DirectDrawSurfaceObject::AttachBackBuffer(DirectDrawSurfaceObject* backBuffer)
{
    mBackBuffer = backBuffer;
    if (backBuffer != nullptr)
    {
        std::lock_guard<std::mutex> lock(backBuffer->mUnlikeFrontMutex);
        backBuffer->mFront = this;
        // Nothing is known yet about how the two pages compare, so the first flip has to show all
        // of it.
        backBuffer->mUnlikeFront.MarkAll();
    }
}

HRESULT DirectDrawSurfaceObject::GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface** surface)
{
    if (caps == nullptr || surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // The back buffer is the only attached surface, so a request without its cap finds nothing,
    // and the out pointer stays null.
    if (mBackBuffer == nullptr || !(caps->dwCaps & DDSCAPS_BACKBUFFER))
        return DDERR_NOTFOUND;
    // This reference is for the caller, who must release it; the front keeps its own.
    mBackBuffer->AddRef();
    *surface = static_cast<IDirectDrawSurface*>(mBackBuffer);
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface7** surface)
{
    if (caps == nullptr || surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (mBackBuffer == nullptr || !(caps->dwCaps & DDSCAPS_BACKBUFFER))
        return DDERR_NOTFOUND;
    mBackBuffer->AddRef();
    *surface = static_cast<IDirectDrawSurface7*>(mBackBuffer);
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::GetDC(HDC* dc)
{
    if (dc == nullptr)
        return DDERR_INVALIDPARAMS;
    if (mLost)
        return DDERR_SURFACELOST;
    // One DC at a time, since mDC is the only record of it. The DC and a lock also shut each other
    // out.
    if (mDC != nullptr)
        return DDERR_DCALREADYCREATED;
    if (mLocked)
        return DDERR_SURFACEBUSY;
    std::shared_ptr<PixelBuffer> pixels = Pixels();
    const DDPIXELFORMAT& format = pixels->Format();
    // The DC is given the address of the pixels themselves, so what is drawn through it lands in
    // the surface without a copy back.
    SurfaceDCDesc desc = {pixels->Bits(),
                          pixels->Width(),
                          pixels->Height(),
                          pixels->Pitch(),
                          static_cast<int32_t>(format.dwRGBBitCount),
                          format.dwRBitMask,
                          format.dwGBitMask,
                          format.dwBBitMask};
    HDC made = CreateSurfaceDC(desc);
    if (made == nullptr)
        return DDERR_CANTCREATEDC;
    mDC = made;
    *dc = made;
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::ReleaseDC(HDC dc)
{
    // The null test is needed on its own: with no DC open mDC is null as well, and a null argument
    // would match it.
    if (dc == nullptr || dc != mDC)
        return DDERR_INVALIDPARAMS;
    DeleteSurfaceDC(mDC);
    mDC = nullptr;
    // What was drawn through the DC is not known, so the whole surface counts as changed.
    Changed();
    return DD_OK;
}

// Fills the fields that both versions of the description share. The caller must have checked
// dwSize, and must set dwCaps2 and lpSurface afterwards, because everything is cleared first.
template <typename Desc> void DirectDrawSurfaceObject::Describe(Desc* desc)
{
    std::shared_ptr<PixelBuffer> pixels = Pixels();
    const DWORD size = desc->dwSize;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = size;
    desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(pixels->Width());
    desc->dwHeight = static_cast<DWORD>(pixels->Height());
    desc->lPitch = pixels->Pitch();
    desc->ddpfPixelFormat = pixels->Format();
    DWORD caps = mCaps;
    // A surface made without naming a kind of memory reports local video memory, while one made
    // with DDSCAPS_SYSTEMMEMORY reports just that. Only the answer is changed, not mCaps.
    if (!(caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)))
        caps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    desc->ddsCaps.dwCaps = caps;
    if (mBackBuffer != nullptr)
    {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
    }
    if (mHasSourceKey)
    {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = mSourceKey;
    }
}

HRESULT DirectDrawSurfaceObject::GetSurfaceDesc(LPDDSURFACEDESC desc)
{
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    Describe(desc);
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::GetSurfaceDesc(LPDDSURFACEDESC2 desc)
{
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    Describe(desc);
    // Set here and not in Describe, because the older description has no such field.
    desc->ddsCaps.dwCaps2 = mCaps2;
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::IsLost()
{
    return mLost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT DirectDrawSurfaceObject::Restore()
{
    mLost = false;
    return DD_OK;
}

// Claims the surface for direct access and returns the pitch and the address of the first pixel
// asked for. The claim lasts until Unlock, and meanwhile blits, flips, DCs and further locks are
// refused.
HRESULT DirectDrawSurfaceObject::LockPixels(LPRECT rect, DWORD flags, LONG* pitch, LPVOID* bits)
{
    if (mLost)
        return DDERR_SURFACELOST;
    // Only surfaces made with the texture cap can be made to fail here; locks of others ignore
    // this hook.
    if (mCaps & DDSCAPS_TEXTURE)
    {
        const HRESULT hooked = GetDirectDrawHooks().textureLockResult;
        if (FAILED(hooked))
            return hooked;
    }
    if (mDC != nullptr)
        return DDERR_SURFACEBUSY;
    bool expected = false;
    // Test and set in one step, so that of two threads locking at once exactly one succeeds.
    if (!mLocked.compare_exchange_strong(expected, true))
        return DDERR_SURFACEBUSY;
    std::shared_ptr<PixelBuffer> pixels = Pixels();
    // Without a rectangle the address is that of the first pixel. With left 10, top 5 and 4 bytes
    // per pixel it is 40 bytes into row 5.
    RECT area = {0, 0, pixels->Width(), pixels->Height()};
    if (rect != nullptr)
    {
        if (SurfaceBlitter::Empty(*rect) ||
            !SurfaceBlitter::Inside(*rect, pixels->Width(), pixels->Height()))
        {
            // The claim was already made, so it must be given up again; otherwise the surface
            // would stay busy for good.
            mLocked = false;
            return DDERR_INVALIDRECT;
        }
        area = *rect;
    }
    // Remembered for Unlock, which skips the change notice after a lock that was only for reading.
    mReadOnlyLock = (flags & DDLOCK_READONLY) != 0;
    *pitch = pixels->Pitch();
    *bits = pixels->Row(area.top) + static_cast<size_t>(area.left) * pixels->BytesPerPixel();
    return DD_OK;
}

// Joins LockPixels and Describe for both description types. On failure the caller's description is
// left untouched.
template <typename Desc>
HRESULT DirectDrawSurfaceObject::LockInto(LPRECT rect, Desc* desc, DWORD flags)
{
    if (desc == nullptr || desc->dwSize != sizeof(Desc))
        return DDERR_INVALIDPARAMS;
    LONG pitch = 0;
    LPVOID bits = nullptr;
    const HRESULT result = LockPixels(rect, flags, &pitch, &bits);
    if (FAILED(result))
        return result;
    Describe(desc);
    // Chosen at compile time by whether the description has the field, so one template serves both
    // versions.
    if constexpr (requires { desc->ddsCaps.dwCaps2; })
        desc->ddsCaps.dwCaps2 = mCaps2;
    // Comes after Describe, which would otherwise wipe the pointer and its flag.
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = bits;
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags,
                                      HANDLE /*event*/)
{
    return LockInto(rect, desc, flags);
}

HRESULT DirectDrawSurfaceObject::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags,
                                      HANDLE /*event*/)
{
    return LockInto(rect, desc, flags);
}

HRESULT DirectDrawSurfaceObject::Unlock(LPVOID /*surfaceData*/)
{
    bool expected = true;
    // Only a locked surface can be unlocked; a second Unlock changes nothing and reports the
    // error.
    if (!mLocked.compare_exchange_strong(expected, false))
        return DDERR_NOTLOCKED;
    // The writer had the raw address and may have written anywhere, even outside the rectangle it
    // locked, so the whole surface is reported.
    if (!mReadOnlyLock)
        Changed();
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::Unlock(LPRECT /*rect*/)
{
    // The cast picks the other overload. The rectangle is not needed, and passing it on would call
    // this method again without end.
    return Unlock(static_cast<LPVOID>(nullptr));
}

HRESULT DirectDrawSurfaceObject::SetClipper(LPDIRECTDRAWCLIPPER clipper)
{
    // ClipRect is not part of the interface, so only clippers of this platform's own class can be
    // used.
    auto* ours = dynamic_cast<DirectDrawClipperObject*>(clipper);
    if (clipper != nullptr && ours == nullptr)
        return DDERR_INVALIDPARAMS;
    // The new one is referenced before the old one is released, so that setting the same clipper
    // again cannot destroy it in between.
    if (ours != nullptr)
        ours->AddRef();
    if (mClipper != nullptr)
        mClipper->Release();
    mClipper = ours;
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    // Source keys for blits are the only kind supported. A null key removes the one set before,
    // and a keyed blit from this surface then fails.
    if (flags != DDCKEY_SRCBLT)
        return DDERR_UNSUPPORTED;
    mHasSourceKey = key != nullptr;
    if (key != nullptr)
        mSourceKey = *key;
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::SetPalette(LPDIRECTDRAWPALETTE palette)
{
    // Only 8-bit surfaces take a palette, but null is accepted on all of them and detaches the one
    // held.
    if (palette != nullptr && Pixels()->Format().dwRGBBitCount != 8)
        return DDERR_NOTPALETTIZED;
    if (palette != nullptr)
        palette->AddRef();
    if (mPalette != nullptr)
        mPalette->Release();
    mPalette = palette;
    return DD_OK;
}

// Lets the reader look at the pixels in place, under the buffer's mutex, so a blit cannot change
// them halfway. The pointers it is given hold only during the call.
bool DirectDrawSurfaceObject::ReadPicture(PictureReader& reader)
{
    std::shared_ptr<PixelBuffer> pixels = Pixels();
    const DDPIXELFORMAT& format = pixels->Format();
    // A paletted surface has no colour masks to describe its pixels with, so it yields no picture.
    if (!(format.dwFlags & DDPF_RGB) || format.dwRGBBitCount < 16)
        return false;
    PixelRows picture;
    picture.bits = pixels->Bits();
    picture.pitch = pixels->Pitch();
    picture.width = pixels->Width();
    picture.height = pixels->Height();
    picture.bitsPerPixel = static_cast<int32_t>(format.dwRGBBitCount);
    picture.redMask = format.dwRBitMask;
    picture.greenMask = format.dwGBitMask;
    picture.blueMask = format.dwBBitMask;
    std::lock_guard<std::mutex> lock(pixels->Mutex());
    reader.Read(picture);
    return true;
}

// Converts a part of the surface to RGB values, packed without gaps. The out array must hold width
// times height of the region, even where that reaches beyond the surface.
void DirectDrawSurfaceObject::CopyRegion(const RECT& region, uint32_t* out)
{
    std::shared_ptr<PixelBuffer> pixels = Pixels();
    const DDPIXELFORMAT& format = pixels->Format();
    // Nothing is written in this case, so the caller's array keeps what it held.
    if (!(format.dwFlags & DDPF_RGB) || format.dwRGBBitCount < 16)
        return;
    const PixelConverter converter(format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
    const int32_t width = region.right - region.left;
    std::lock_guard<std::mutex> lock(pixels->Mutex());
    // Only the overlap with the surface is written; entries for pixels outside it are left as they
    // were.
    for (int32_t y = std::max<int32_t>(region.top, 0);
         y < std::min<int32_t>(region.bottom, pixels->Height()); ++y)
    {
        // For the region {-5, -2, 95, 48} the width is 100, so surface row 0 starts 200 entries in
        // and its first pixel goes to column 5.
        uint32_t* row = out + static_cast<size_t>(y - region.top) * width;
        for (int32_t x = std::max<int32_t>(region.left, 0);
             x < std::min<int32_t>(region.right, pixels->Width()); ++x)
            row[x - region.left] = converter.ToRgb(pixels->Get(x, y));
    }
}

} // namespace Platform
