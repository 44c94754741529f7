/*
 * Serves as the display object behind both interface versions: it makes surfaces, clippers and
 * palettes and drives the mode of the emulated screen. Both CreateSurface overloads end in Make,
 * the older after widening its description, and a primary surface branches off to MakePrimary. The
 * DisplayState, shared with the surfaces, holds the window, the cooperative level and the current
 * primary, so SetCooperativeLevel has to come before a primary. One object at a time may be
 * exclusive. Where both locks are needed, the owner lock is taken before the display's mutex.
 */
#include "platform/ddraw/DirectDrawObject.h"

#include "platform/d3d/Direct3DHooks.h"
#include "platform/d3d/Direct3DObject.h"
#include "platform/ddraw/DirectDrawClipperObject.h"
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/ddraw/DirectDrawPaletteObject.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"
#include "platform/ddraw/DisplayLimits.h"
#include "platform/ddraw/SurfaceRegistry.h"
#include "platform/desktop/EmulatedScreen.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowControl.h"
#include "platform/window/WindowDestroyWatch.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace Platform
{
namespace
{
// The one display object that owns the screen in exclusive mode. Held while the owner changes,
// so that a window going away and the owner's release do not cross.
std::recursive_mutex gOwnerMutex;
// Not a counted reference. It is set and cleared together with the owner's exclusive flag under
// gOwnerMutex, and the destructor goes through LeaveExclusive, so it never outlasts the object.
DirectDrawObject* gExclusiveOwner = nullptr;

// Describes a screen mode as a pixel format, so that surfaces made without a format of their own
// match the screen.
DDPIXELFORMAT ModeFormat(const DisplayMode& mode)
{
    DDPIXELFORMAT format = {};
    format.dwSize = sizeof(DDPIXELFORMAT);
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = static_cast<DWORD>(mode.bitsPerPixel);
    format.dwRBitMask = mode.redMask;
    format.dwGBitMask = mode.greenMask;
    format.dwBBitMask = mode.blueMask;
    return format;
}

// Accepts 8-bit paletted formats and RGB of 16, 24 or 32 bits. The palette flag is judged first,
// so a format with both flags must have 8 bits.
bool UsableFormat(const DDPIXELFORMAT& format)
{
    if (format.dwFlags & DDPF_PALETTEINDEXED8)
        return format.dwRGBBitCount == 8;
    if (!(format.dwFlags & DDPF_RGB))
        return false;
    return format.dwRGBBitCount == 16 || format.dwRGBBitCount == 24 || format.dwRGBBitCount == 32;
}

// Widens an older description so that one path can make both kinds of surface. Fields the older
// one lacks, such as dwCaps2, stay zero.
DDSURFACEDESC2 Newer(const DDSURFACEDESC& old)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(DDSURFACEDESC2);
    desc.dwFlags = old.dwFlags;
    desc.dwHeight = old.dwHeight;
    desc.dwWidth = old.dwWidth;
    desc.lPitch = old.lPitch;
    desc.dwBackBufferCount = old.dwBackBufferCount;
    desc.dwMipMapCount = old.dwMipMapCount;
    desc.dwAlphaBitDepth = old.dwAlphaBitDepth;
    desc.lpSurface = old.lpSurface;
    desc.ddckCKSrcBlt = old.ddckCKSrcBlt;
    desc.ddpfPixelFormat = old.ddpfPixelFormat;
    desc.ddsCaps.dwCaps = old.ddsCaps.dwCaps;
    return desc;
}
} // namespace

DirectDrawObject::DirectDrawObject() : mDisplay(std::make_shared<DisplayState>())
{
    // The callback is static and finds its object through gExclusiveOwner, so no pointer to this
    // object is registered that could dangle.
    WatchWindowDestroy(&DirectDrawObject::WindowDestroyed);
}

void DirectDrawObject::WindowDestroyed(HWND window)
{
    // The screen is given back when the exclusive window goes, whoever forgets to ask.
    std::lock_guard<std::recursive_mutex> owner(gOwnerMutex);
    if (gExclusiveOwner == nullptr)
        return;
    // Decided under the display's mutex but acted on after it is released, because LeaveExclusive
    // locks that same non-recursive mutex. The owner lock stays held throughout and may be taken
    // again, as it is recursive.
    bool owned = false;
    {
        std::lock_guard<std::mutex> lock(gExclusiveOwner->mDisplay->mutex);
        owned = gExclusiveOwner->mDisplay->exclusive && gExclusiveOwner->mDisplay->window == window;
    }
    if (owned)
        gExclusiveOwner->LeaveExclusive();
}

DirectDrawObject::~DirectDrawObject()
{
    // Gives the screen back and clears gExclusiveOwner. It also waits for a WindowDestroyed that
    // is still using this object on another thread, since both take the owner lock.
    LeaveExclusive();
}

HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    // IUnknown is answered with the IDirectDraw base each time: the object has two IUnknown bases,
    // and COM tells objects apart by comparing this pointer.
    if (iid == IID_IDirectDraw || iid == IID_IUnknown)
        *object = static_cast<IDirectDraw*>(this);
    else if (iid == IID_IDirectDraw7)
        *object = static_cast<IDirectDraw7*>(this);
    else if (iid == IID_IDirect3D7)
    {
        // The 3D object holds this one; it is made anew for each request.
        const HRESULT hooked = HookedDirect3DResult(Direct3DCall::QueryInterface);
        // The out pointer is already null here, so a failure leaves the caller nothing to release.
        if (FAILED(hooked))
            return hooked;
        *object = static_cast<IDirect3D7*>(new Direct3DObject(static_cast<IDirectDraw7*>(this)));
        // Returns before the AddRef below, because the caller's reference is to the new 3D object
        // and not to this one.
        return S_OK;
    }
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG DirectDrawObject::AddRef()
{
    return ++mReferences;
}

ULONG DirectDrawObject::Release()
{
    // Kept in a local, since the counter no longer exists after the delete.
    const ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DirectDrawObject::CreateClipper(DWORD /*flags*/, LPDIRECTDRAWCLIPPER* clipper,
                                        IUnknown* outer)
{
    // The out pointer is cleared before the remaining checks, so every later failure leaves null
    // behind. The other creation methods keep the same order.
    if (clipper == nullptr)
        return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    *clipper = new DirectDrawClipperObject();
    return DD_OK;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                        LPDIRECTDRAWPALETTE* palette, IUnknown* outer)
{
    if (palette == nullptr)
        return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    // Only 8-bit palettes with starting colours are made. The constructor reads 256 entries, so
    // the caller's array must hold that many.
    if (entries == nullptr || !(flags & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    const HRESULT hooked = GetDirectDrawHooks().paletteResult;
    if (FAILED(hooked))
        return hooked;
    *palette = new DirectDrawPaletteObject(entries);
    return DD_OK;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                        IUnknown* outer)
{
    if (surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // dwSize tells the versions of the structure apart; a caller that forgot to set it, or passed
    // the other version, is refused before any other field is read.
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    DirectDrawSurfaceObject* made = nullptr;
    const HRESULT result = Make(Newer(*desc), &made);
    // The two interface bases lie at different addresses within the object, so the cast is made
    // here, where the version is known.
    if (SUCCEEDED(result))
        *surface = static_cast<IDirectDrawSurface*>(made);
    return result;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                        IUnknown* outer)
{
    if (surface == nullptr)
        return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    DirectDrawSurfaceObject* made = nullptr;
    const HRESULT result = Make(*desc, &made);
    if (SUCCEEDED(result))
        *surface = static_cast<IDirectDrawSurface7*>(made);
    return result;
}

// Makes a surface of any kind for both CreateSurface overloads. The hook is asked first, so a
// chosen failure wins even over a bad description.
HRESULT DirectDrawObject::Make(const DDSURFACEDESC2& desc, DirectDrawSurfaceObject** surface)
{
    const DirectDrawHooks hooks = GetDirectDrawHooks();
    if (hooks.surfaceResult)
    {
        const HRESULT hooked = hooks.surfaceResult(desc);
        if (FAILED(hooked))
            return hooked;
    }
    // The caps count only if the flags say they are filled in; otherwise the surface is treated as
    // a plain one.
    const DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : 0;
    if (caps & DDSCAPS_PRIMARYSURFACE)
        return MakePrimary(desc, surface);

    // The upper limits are checked on the unsigned values, before they are cast to int32_t for the
    // buffer.
    if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT) || desc.dwWidth == 0 ||
        desc.dwHeight == 0 || desc.dwWidth > kLargestSurfaceSide ||
        desc.dwHeight > kLargestSurfaceSide)
        return DDERR_INVALIDPARAMS;
    // Without a format of its own the surface takes that of the current mode, so blits to the
    // screen need no other format.
    DDPIXELFORMAT format = ModeFormat(EmulatedScreen::Instance().Mode());
    if (desc.dwFlags & DDSD_PIXELFORMAT)
    {
        if (!UsableFormat(desc.ddpfPixelFormat))
            return DDERR_INVALIDPIXELFORMAT;
        format = desc.ddpfPixelFormat;
        format.dwSize = sizeof(DDPIXELFORMAT);
    }
    // Computed in 64 bits, so that large sides cannot wrap past the limit. A 640 by 480 surface of
    // 32 bits comes to 640 * 480 * 4 = 1228800 bytes.
    const uint64_t bytes =
        static_cast<uint64_t>(desc.dwWidth) * desc.dwHeight * (format.dwRGBBitCount / 8);
    if (bytes > kLargestSurfaceBytes)
        return DDERR_OUTOFMEMORY;
    auto pixels = std::make_shared<PixelBuffer>(
        static_cast<int32_t>(desc.dwWidth), static_cast<int32_t>(desc.dwHeight), format,
        EmulatedScreen::Instance().Settings().extraPitchBytes);
    *surface = new DirectDrawSurfaceObject(pixels, caps, desc.ddsCaps.dwCaps2, mDisplay, false);
    return DD_OK;
}

// Makes the surface that the screen shows, and its back buffer if it is a flipping one. Size and
// format come from the current mode, not from the description. The caps are read without testing
// DDSD_CAPS, because Make comes here only after it has.
HRESULT DirectDrawObject::MakePrimary(const DDSURFACEDESC2& desc, DirectDrawSurfaceObject** surface)
{
    const DWORD caps = desc.ddsCaps.dwCaps;
    const bool flipping = (caps & DDSCAPS_FLIP) != 0;
    {
        // One primary per display object, and none before SetCooperativeLevel. Flipping also needs
        // exclusive mode.
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        if (!mDisplay->cooperativeLevelSet)
            return DDERR_NOCOOPERATIVELEVELSET;
        if (mDisplay->primary != nullptr)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        if (flipping && !mDisplay->exclusive)
            return DDERR_NOEXCLUSIVEMODE;
    }
    // A flipping primary has exactly one back buffer; longer chains are refused, as the surface
    // has room for a single one.
    if (flipping && (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) ||
                     desc.dwBackBufferCount != 1))
        return DDERR_INVALIDCAPS;
    const DisplayMode mode = EmulatedScreen::Instance().Mode();
    const DDPIXELFORMAT format = ModeFormat(mode);
    const int32_t extraPitch = EmulatedScreen::Instance().Settings().extraPitchBytes;
    auto front = std::make_shared<PixelBuffer>(mode.width, mode.height, format, extraPitch);
    auto* primary = new DirectDrawSurfaceObject(front, caps | DDSCAPS_VISIBLE, 0, mDisplay, true);
    if (flipping)
    {
        auto back = std::make_shared<PixelBuffer>(mode.width, mode.height, format, extraPitch);
        // The back buffer inherits the caps of the front, except those that say it is the page
        // shown.
        const DWORD backCaps =
            (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE)) | DDSCAPS_BACKBUFFER;
        // The primary takes over the reference the back buffer is born with and releases it in its
        // destructor.
        primary->AttachBackBuffer(new DirectDrawSurfaceObject(back, backCaps, 0, mDisplay, false));
    }
    {
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        // A plain pointer without a reference: the application decides how long the primary lives,
        // and the primary's destructor sets this back to null.
        mDisplay->primary = primary;
    }
    *surface = primary;
    return DD_OK;
}

HRESULT DirectDrawObject::FlipToGDISurface()
{
    // Held through the call, because the primary's destructor needs this mutex to clear the
    // pointer. FlipToFront acts only after an odd number of flips.
    std::lock_guard<std::mutex> lock(mDisplay->mutex);
    if (mDisplay->primary != nullptr)
        mDisplay->primary->FlipToFront();
    return DD_OK;
}

HRESULT DirectDrawObject::GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free)
{
    if (caps == nullptr)
        return DDERR_INVALIDPARAMS;
    const DirectDrawHooks hooks = GetDirectDrawHooks();
    if (FAILED(hooks.videoMemoryResult))
        return hooks.videoMemoryResult;
    if (total != nullptr)
        *total = hooks.videoMemoryTotal;
    if (free != nullptr)
        *free = hooks.videoMemoryFree;
    return DD_OK;
}

HRESULT DirectDrawObject::GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD /*flags*/)
{
    if (identifier == nullptr)
        return DDERR_INVALIDPARAMS;
    const DirectDrawHooks hooks = GetDirectDrawHooks();
    if (FAILED(hooks.identifierResult))
        return hooks.identifierResult;
    // Clearing first supplies the end of both strings: std::string::copy writes no terminator, and
    // the size less one leaves the last byte zero.
    std::memset(identifier, 0, sizeof(*identifier));
    hooks.adapterDriver.copy(identifier->szDriver, sizeof(identifier->szDriver) - 1);
    hooks.adapterDescription.copy(identifier->szDescription, sizeof(identifier->szDescription) - 1);
    identifier->guidDeviceIdentifier = hooks.adapterGuid;
    return DD_OK;
}

// Fills either version of the description, whose fields used here have the same names. The caller
// must have checked dwSize.
template <typename Desc> void DirectDrawObject::DescribeMode(Desc* desc)
{
    const DisplayMode mode = EmulatedScreen::Instance().Mode();
    // Saved across the memset, so that the caller gets its structure back with the size it set.
    const DWORD size = desc->dwSize;
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = size;
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc->dwWidth = static_cast<DWORD>(mode.width);
    desc->dwHeight = static_cast<DWORD>(mode.height);
    // The width in bytes without the extra pitch that surfaces get: 640 pixels of 32 bits give
    // 2560. Code that walks pixels must use the pitch returned by Lock.
    desc->lPitch = mode.width * (mode.bitsPerPixel / 8);
    desc->dwRefreshRate = static_cast<DWORD>(mode.refreshRate);
    desc->ddpfPixelFormat = ModeFormat(mode);
}

HRESULT DirectDrawObject::GetDisplayMode(LPDDSURFACEDESC desc)
{
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC))
        return DDERR_INVALIDPARAMS;
    DescribeMode(desc);
    return DD_OK;
}

HRESULT DirectDrawObject::GetDisplayMode(LPDDSURFACEDESC2 desc)
{
    if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC2))
        return DDERR_INVALIDPARAMS;
    DescribeMode(desc);
    return DD_OK;
}

HRESULT DirectDrawObject::GetMonitorFrequency(LPDWORD frequency)
{
    if (frequency == nullptr)
        return DDERR_INVALIDPARAMS;
    int32_t hertz = 0;
    // The screen may have no known rate; the caller's value is then left as it was.
    if (!EmulatedScreen::Instance().RefreshRate(&hertz))
        return DDERR_UNSUPPORTED;
    *frequency = static_cast<DWORD>(hertz);
    return DD_OK;
}

HRESULT DirectDrawObject::GetScanLine(LPDWORD /*line*/)
{
    return DDERR_UNSUPPORTED;
}

HRESULT DirectDrawObject::RestoreDisplayMode()
{
    // Only a mode that this object set is undone, so a display object that never switched leaves
    // the screen alone, and a second call does nothing.
    if (mSwitchedMode)
    {
        mSwitchedMode = false;
        EmulatedScreen::Instance().RestoreMode();
    }
    return DD_OK;
}

// Ends exclusive mode for any of three reasons: a change to the normal level, the destruction of
// the window, or the destruction of this object. It does nothing if the mode is not exclusive, so
// these may follow one another in any order.
void DirectDrawObject::LeaveExclusive()
{
    std::lock_guard<std::recursive_mutex> owner(gOwnerMutex);
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        if (!mDisplay->exclusive)
            return;
        mDisplay->exclusive = false;
        // Copied out, so that the display's mutex is free again before the mode and the window are
        // changed.
        window = mDisplay->window;
    }
    if (gExclusiveOwner == this)
        gExclusiveOwner = nullptr;
    RestoreDisplayMode();
    SetWindowFullScreen(window, false);
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags)
{
    // Exclusive and full screen must be asked for together or not at all: DDSCL_EXCLUSIVE alone is
    // refused. Without them DDSCL_NORMAL is required.
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0))
        return DDERR_INVALIDPARAMS;
    if (!exclusive && !(flags & DDSCL_NORMAL))
        return DDERR_INVALIDPARAMS;
    if (!exclusive)
    {
        // Comes before the new window is stored, because LeaveExclusive takes the stored window
        // out of full screen. The normal level accepts a null window.
        LeaveExclusive();
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        mDisplay->window = window;
        mDisplay->cooperativeLevelSet = true;
        return DD_OK;
    }
    const HRESULT hooked = GetDirectDrawHooks().exclusiveLevelResult;
    // Checked under the owner lock: a window destroyed from now on finds this object its owner.
    std::lock_guard<std::recursive_mutex> owner(gOwnerMutex);
    if (window == nullptr || !IsWindow(window))
        return DDERR_INVALIDPARAMS;
    if (FAILED(hooked))
        return hooked;
    // An owner that asks again passes, which lets it renew the level; another display object must
    // wait until the owner leaves.
    if (gExclusiveOwner != nullptr && gExclusiveOwner != this)
        return DDERR_EXCLUSIVEMODEALREADYSET;
    gExclusiveOwner = this;
    {
        // Owner and exclusive flag change under one hold of the owner lock, so WindowDestroyed
        // sees both or neither.
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        mDisplay->window = window;
        mDisplay->exclusive = true;
        mDisplay->cooperativeLevelSet = true;
    }
    SetWindowFullScreen(window, true);
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel)
{
    // The older interface has no refresh rate or flags, and the newer overload ignores both.
    return SetDisplayMode(width, height, bitsPerPixel, 0, 0);
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel,
                                         DWORD /*refreshRate*/, DWORD /*flags*/)
{
    {
        std::lock_guard<std::mutex> lock(mDisplay->mutex);
        // Checked in a scope of its own, so that the mutex is free while the screen switches.
        if (!mDisplay->exclusive)
            return DDERR_NOEXCLUSIVEMODE;
    }
    // Modes of 8 bits are refused, although 8-bit surfaces can be made.
    if (width == 0 || height == 0 || width > kLargestSurfaceSide || height > kLargestSurfaceSide ||
        (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return DDERR_INVALIDMODE;
    const HRESULT hooked = GetDirectDrawHooks().displayModeResult;
    if (FAILED(hooked))
        return hooked;
    EmulatedScreen::Instance().SwitchMode(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                          static_cast<int32_t>(bitsPerPixel));
    // Tells RestoreDisplayMode that there is a mode to undo when exclusive mode ends.
    mSwitchedMode = true;
    // Surfaces of the old mode no longer match the screen.
    std::lock_guard<std::mutex> lock(mDisplay->mutex);
    if (mDisplay->primary != nullptr)
        mDisplay->primary->MarkLost();
    return DD_OK;
}

// Sleeps for DDWAITVB_BLOCKBEGIN and for the value 4; other flags return at once. The event is not
// used.
HRESULT DirectDrawObject::WaitForVerticalBlank(DWORD flags, HANDLE /*event*/)
{
    if (flags != DDWAITVB_BLOCKBEGIN && flags != 4)
        return DD_OK;
    int32_t hertz = 0;
    // An unknown or non-positive rate counts as 60, which also keeps zero out of the division.
    if (!EmulatedScreen::Instance().RefreshRate(&hertz) || hertz <= 0)
        hertz = 60;
    // Sleeps to the next whole refresh period of a steady clock.
    const auto period = std::chrono::microseconds(1000000 / hertz);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // At 60 Hz the period is 16666 microseconds. At time 40000 two periods have passed, so the
    // next starts at 49998 and the sleep lasts 9998. Exactly on a boundary it waits one full
    // period.
    const auto next = (now / period + 1) * period;
    std::this_thread::sleep_for(next - now);
    return DD_OK;
}

} // namespace Platform
