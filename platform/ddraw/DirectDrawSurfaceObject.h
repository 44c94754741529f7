#pragma once

#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/DisplayState.h"
#include "platform/ddraw/PixelBuffer.h"
#include "platform/desktop/EmulatedScreen.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform
{

class DirectDrawClipperObject;
class DirectDrawPaletteObject;

// A surface in memory. The primary surface is the picture of the screen: what the windows show
// of it is taken from here by the video thread.
class DirectDrawSurfaceObject : public IDirectDrawSurface,
                                public IDirectDrawSurface7,
                                public ScreenSource
{
public:
    DirectDrawSurfaceObject(std::shared_ptr<PixelBuffer> pixels, DWORD caps, DWORD caps2,
                            std::shared_ptr<DisplayState> display, bool primary);
    ~DirectDrawSurfaceObject() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX effects) override;
    HRESULT Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX effects) override;
    HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface** surface) override;
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface7** surface) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(LPVOID surfaceData) override;
    HRESULT Unlock(LPRECT rect) override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;

    // A plain blit (same size, no key) of only the parts (source coordinates) of sourceRect,
    // with one change told for all: for a frame known to have changed only there. A back
    // buffer must be alike with the page shown outside the parts.
    HRESULT BltParts(const RECT& destRect, DirectDrawSurfaceObject* source, const RECT& sourceRect,
                     const std::vector<RECT>& parts);

    void CopyRegion(const RECT& region, uint32_t* out) override;
    bool ReadPicture(PictureReader& reader) override;

    void AttachBackBuffer(DirectDrawSurfaceObject* backBuffer);
    // Shows the front buffer again when the back buffer is being shown.
    void FlipToFront();
    void MarkLost() { mLost = true; }
    bool IsPrimary() const { return mPrimary; }
    DWORD Caps() const { return mCaps; }
    // The palette attached to an 8-bit surface, without a new reference.
    IDirectDrawPalette* Palette() const { return mPalette; }
    bool IsLockedNow() const { return mLocked || mDC != nullptr; }
    std::shared_ptr<PixelBuffer> Pixels();
    // Something wrote the pixels without a call of the surface's own (the 3D device): a back
    // buffer no longer knows where it differs from the page shown.
    void NoteWrittenOutside();

private:
    HRESULT BltFrom(LPRECT destRect, DirectDrawSurfaceObject* source, LPRECT sourceRect,
                    DWORD flags, LPDDBLTFX effects);
    HRESULT FlipWith(DWORD flags);
    // A page flipped stays on the screen for one refresh: a flip asked for before then waits
    // for it (DDFLIP_WAIT) or is refused as still drawing, as a flip waits for the vertical
    // blank. This paces full-screen drawing at the refresh rate.
    HRESULT WaitForShownPage(DWORD flags);
    HRESULT LockPixels(LPRECT rect, DWORD flags, LONG* pitch, LPVOID* bits);
    template <typename Desc> void Describe(Desc* desc);
    template <typename Desc> HRESULT LockInto(LPRECT rect, Desc* desc, DWORD flags);
    // Tells the screen that its picture changed (all of it, or the area);
    // presents at once on the video thread.
    void Changed(const RECT* area = nullptr);
    void Changed(const ChangedRows& rows);
    // A back buffer adds area (all of it when null) to where it may differ from the page shown.
    void NoteUnlikeFront(const RECT* area);
    void NoteUnlikeFront(const ChangedRows& rows);
    // Of a back buffer: the pixels of the page shown; null for other surfaces.
    std::shared_ptr<PixelBuffer> FrontPixels();

    std::atomic<ULONG> mReferences{1};
    std::mutex mStorageMutex;
    std::shared_ptr<PixelBuffer> mPixels;
    const DWORD mCaps;
    const DWORD mCaps2;
    std::shared_ptr<DisplayState> mDisplay;
    const bool mPrimary;
    DirectDrawSurfaceObject* mBackBuffer = nullptr;
    // Of a back buffer: the primary it flips with, and where its pixels may differ from the
    // page the primary shows, so that a flip tells the screen what changed and no more.
    DirectDrawSurfaceObject* mFront = nullptr;
    std::mutex mUnlikeFrontMutex;
    ChangedRows mUnlikeFront;
    bool mFlipped = false;
    // Until when the page flipped last is on the screen.
    std::chrono::steady_clock::time_point mPageShownUntil;
    std::atomic<bool> mLocked{false};
    bool mReadOnlyLock = false;
    std::atomic<bool> mLost{false};
    bool mHasSourceKey = false;
    DDCOLORKEY mSourceKey = {0, 0};
    DirectDrawClipperObject* mClipper = nullptr;
    IDirectDrawPalette* mPalette = nullptr;
    HDC mDC = nullptr;
};

} // namespace Platform
