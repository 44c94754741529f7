/*
 * Moves an image's picture between memory pixels and a DirectDraw surface, and manages that
 * surface's life. Surfaces are made on demand and locked through a count, so nested locks cost one
 * real lock. When the memory pixels change, a surface of the image's own is released; when the
 * surface has the newer picture, the memory copies are freed. Changes to the surface are also
 * noted for the records of written areas, which decide how much later copies must cover.
 */
#include "framework/graphics/DDImage.h"

#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/SurfaceRows.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <cstring>
#include <vector>

namespace Vela
{

DDImage::DDImage(DDInterface* display, bool listed)
    : MemoryImage(display->mApp, listed), mDDInterface(display)
{
}

DDImage::~DDImage()
{
    ReleaseSurface();
}

void DDImage::ReleaseSurface()
{
    if (mSurface)
    {
        // The surface holds one lock however high the count is, so one Unlock balances it.
        if (mLockCount > 0)
            mSurface->Unlock(mLockedSurfaceDesc.lpSurface);
        mSurface->Release();
    }
    // Cleared before NoteUnknownWrite, which may settle standing areas: SettleStanding then finds
    // no surface and does not try to lock the released one.
    mSurface = nullptr;
    NoteUnknownWrite();
    mLockCount = 0;
    mSurfaceKernels = nullptr;
    mLockedTargetKnown = false;
}

bool DDImage::IsDrawnBy3D() const
{
    return mDDInterface->mIs3D && mSurface != nullptr && mSurface == mDDInterface->mDrawSurface;
}

void DDImage::NoteWrittenWhenPut(const Rect& area)
{
    if (IsDrawnBy3D())
    {
        NoteUnknownWrite();
        return;
    }
    mWritten.Add(area);
    if (!mSettling)
        mStanding.Log(area);
}

void DDImage::SettleStanding(const Rect* area)
{
    if (!mStanding.HasPending())
        return;
    // No surface is made for it: without one nothing stands.
    const bool locked = mSurface != nullptr && LockRows();
    SurfaceRows rows;
    const bool known = locked && SurfaceRows::Of(this, rows);
    bool lost = false;
    // The parts are collected and noted after Settle has returned, since noting one can reach
    // DropStanding and change mStanding. The buffer is kept per thread to reuse its memory.
    thread_local std::vector<Rect> settled;
    settled.clear();
    mStanding.Settle(area,
                     [&](const Rect& part, const uint8_t* pixels, size_t pitch)
                     {
                         // A part is put back only if it lies wholly inside the rows and the kept
                         // pitch covers its width: 10 pixels of 2 bytes need a pitch of at least
                         // 20.
                         if (known && rows.Inside(part) == part &&
                             pitch >= static_cast<size_t>(part.mWidth) *
                                          static_cast<size_t>(rows.BytesPerPixel()))
                             rows.Write(part, pixels, pitch);
                         else
                             lost = true;
                         settled.push_back(part);
                     });
    if (locked)
    {
        FreeMemoryCopies();
        UnlockRows();
    }
    // Keeps NoteWritten from settling again for each part and the parts from being logged as
    // draws.
    mSettling = true;
    for (const Rect& part : settled)
        NoteWritten(part);
    mSettling = false;
    // Some part still has pixels that do not match the kept picture, so the records of writes can
    // no longer be relied on.
    if (lost)
        NoteUnknownWrite();
}

void DDImage::DropStanding()
{
    SettleStanding(nullptr);
    mStanding.Drop();
}

IDirectDrawSurface* DDImage::GetSurface()
{
    if (!mSurface)
        CreateSurface();
    return mSurface;
}

bool DDImage::GenerateSurface()
{
    return CreateSurface();
}

void DDImage::FreeSurface()
{
    if (!mSurface)
        return;
    // The surface may be the only copy of the picture.
    if (!mColorTable && !mBits && !mTextureData)
        GetBits();
    ReleaseSurface();
}

void DDImage::FreeMemoryCopies()
{
    // Without a surface the memory copies are the picture itself.
    if (!mSurface ||
        (!mBits && !mNativeAlpha && !mRLAlpha && !mRLAdditive && !mColorTable && !mColorIndices))
        return;
    FreeArray(mBits);
    FreeDerivedCaches();
    FreePalette();
}

bool DDImage::LockSurface()
{
    return !IsDrawnBy3D() && LockRows();
}

bool DDImage::LockRows()
{
    if (mLockCount == 0)
    {
        std::memset(&mLockedSurfaceDesc, 0, sizeof(mLockedSurfaceDesc));
        // DirectDraw checks the size field and rejects a description without it.
        mLockedSurfaceDesc.dwSize = sizeof(mLockedSurfaceDesc);
        IDirectDrawSurface* surface = GetSurface();
        // A failure leaves the count at 0, so the caller must not unlock.
        if (!surface || FAILED(surface->Lock(nullptr, &mLockedSurfaceDesc, DDLOCK_WAIT, nullptr)))
            return false;
        // A new lock may place the rows elsewhere, so what was worked out under the last one is
        // dropped.
        mSurfaceKernels = nullptr;
        mLockedTargetKnown = false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    return !IsDrawnBy3D() && UnlockRows();
}

bool DDImage::UnlockRows()
{
    if (mLockCount <= 0)
        return false;
    // Only the last unlock reaches the surface: from a count of 2, the first call just lowers it
    // to 1.
    if (--mLockCount == 0 && mSurface)
        mSurface->Unlock(mLockedSurfaceDesc.lpSurface);
    return true;
}

void DDImage::SetSurface(IDirectDrawSurface* surface)
{
    ReleaseSurface();
    mAdopted = true;
    mVideoOnly = false;
    mSurface = surface;
    if (!mSurface)
        return;
    // The image holds a reference of its own, given back by ReleaseSurface; the caller keeps its
    // own.
    mSurface->AddRef();
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
    if (SUCCEEDED(mSurface->GetSurfaceDesc(&desc)))
    {
        mWidth = static_cast<int32_t>(desc.dwWidth);
        mHeight = static_cast<int32_t>(desc.dwHeight);
    }
}

void DDImage::SetVideoMemory(bool wantVideoMemory)
{
    if (wantVideoMemory == mWantVideoMemory)
        return;
    mWantVideoMemory = wantVideoMemory;
    // The picture is fetched into memory before its surface goes; the next surface is asked for in
    // the newly wanted kind of memory.
    GetBits();
    FreeSurface();
}

void DDImage::PurgeBits()
{
    if (mAdopted)
        return;
    mPurge = true;
    UpdateAlphaFlags();
    if (mApp && mApp->Is3DAccelerated())
    {
        // With 3D acceleration the surface is not kept as the store: the picture goes back to
        // memory and the base class purges from there.
        if (mSurface)
        {
            GetBits();
            FreeSurface();
        }
        MemoryImage::PurgeBits();
        return;
    }
    // If no surface can be made, the image is purged like a plain memory image below.
    if (mSurfaceHoldsPixels && CreateSurface())
    {
        // The surface holds the picture.
        FreeArray(mBits);
        FreePalette();
        return;
    }
    MemoryImage::PurgeBits();
}

void DDImage::ApplyStorageFlags()
{
    MemoryImage::ApplyStorageFlags();
    if (mSurfaceHoldsPixels)
        CreateSurface();
}

void DDImage::FreeNativeCaches()
{
    if (mAdopted)
        return;
    MemoryImage::FreeNativeCaches();
    // FreeSurface reads the picture back first if memory holds no form of it.
    FreeSurface();
}

void DDImage::FreeAllCaches()
{
    if (mAdopted)
        return;
    MemoryImage::FreeAllCaches();
    FreeSurface();
}

void DDImage::NoteBitsChanged()
{
    MemoryImage::NoteBitsChanged();
    // The memory pixels go to the surface whole.
    NoteUnknownWrite();
    if (!mSurface)
        return;
    if (mAdopted)
    {
        // An adopted surface is the display's own: it stays, and takes the
        // newer picture from memory.
        WritePixelsToSurface();
        return;
    }
    // The surface shows the old picture; the next GetSurface makes a new one.
    ReleaseSurface();
}

void DDImage::UpdateAlphaFlags()
{
    // With a surface the memory pixels may already be freed, so the flags found earlier stay.
    if (!mSurface)
        MemoryImage::UpdateAlphaFlags();
}

bool DDImage::Create(int32_t width, int32_t height)
{
    // A size of 0 is accepted; a refused size leaves the image unchanged.
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    FreeArray(mBits);
    // A palettized form of the old size no longer fits.
    FreePalette();
    mWidth = width;
    mHeight = height;
    NoteBitsChanged();
    return true;
}

bool DDImage::Palettize()
{
    if (!MemoryImage::Palettize())
        return false;
    // FreeSurface counts a colour table as a copy of the picture, so with one in place it reads
    // nothing back.
    FreeSurface();
    return true;
}

} // namespace Vela
