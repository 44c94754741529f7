/*
 * Declares the class that carries both display interfaces over one reference count and one
 * DisplayState. Methods whose signatures agree in the two interfaces are overridden once for both;
 * those that differ, such as CreateSurface and SetDisplayMode, appear as overload pairs that lead
 * to shared code. The private helpers hold that code, together with the way out of exclusive mode.
 */
#pragma once

#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/DisplayState.h"

#include <atomic>
#include <memory>

namespace Platform
{

// The display object: cooperative level, display modes of the emulated screen, and the
// factory of surfaces, clippers and palettes. One object answers both interface versions.
class DirectDrawObject : public IDirectDraw, public IDirectDraw7
{
public:
    DirectDrawObject();
    ~DirectDrawObject() override;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                          IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                          IUnknown* outer) override;
    HRESULT FlipToGDISurface() override;
    HRESULT GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) override;
    HRESULT GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC desc) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc) override;
    HRESULT GetMonitorFrequency(LPDWORD frequency) override;
    HRESULT GetScanLine(LPDWORD line) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                           DWORD flags) override;
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) override;

private:
    // Makes a surface from the newer description; the out pointer gets one reference.
    HRESULT Make(const DDSURFACEDESC2& desc, class DirectDrawSurfaceObject** surface);
    // Called by Make alone, once the caps have shown that a primary is wanted.
    HRESULT MakePrimary(const DDSURFACEDESC2& desc, DirectDrawSurfaceObject** surface);
    // Harmless when the mode is not exclusive. It takes the owner lock and then the display's
    // mutex, so the caller must not hold the latter.
    void LeaveExclusive();
    static void WindowDestroyed(HWND window);
    template <typename Desc> void DescribeMode(Desc* desc);

    // Starts at one: that reference belongs to whoever created the object.
    std::atomic<ULONG> mReferences{1};
    // Shared with each surface made here, so a surface that outlives the display object can still
    // lock it.
    std::shared_ptr<DisplayState> mDisplay;
    // True while a mode set through this object has yet to be undone.
    bool mSwitchedMode = false;
};

} // namespace Platform
