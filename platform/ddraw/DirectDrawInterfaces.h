/*
 * Declares the abstract COM-style interfaces through which callers reach the display, and the two
 * functions that start the chain. A caller gets a display object from an entry point, sets its
 * cooperative level, and has it make surfaces, clippers and palettes, which are then attached to
 * surfaces. The older and newer versions of an interface are unrelated types that both derive from
 * IUnknown, so an object that implements both has two IUnknown bases, and a cast must say which
 * version is meant.
 */
#pragma once

#include "platform/ddraw/DirectDrawTypes.h"

// The display interfaces: the display object in its two versions, surfaces in their two
// versions, clippers and palettes. One object answers both versions of its interface.

inline constexpr GUID IID_IDirectDraw = {
    0x56454C41, 0x4444, 0x0001, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
// QueryInterface compares these by value. The two versions of one family differ in the third field
// alone, 1 against 7.
inline constexpr GUID IID_IDirectDraw7 = {
    0x56454C41, 0x4444, 0x0007, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
inline constexpr GUID IID_IDirectDrawSurface = {
    0x56454C41, 0x5353, 0x0001, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
inline constexpr GUID IID_IDirectDrawSurface7 = {
    0x56454C41, 0x5353, 0x0007, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};

// Holds the window that a surface's blits are cut to. A surface takes its own reference in
// SetClipper.
struct IDirectDrawClipper : IUnknown
{
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
    virtual HRESULT GetHWnd(HWND* window) = 0;
};
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;

// A table of colours. A range is named by its first entry and a count, and one that runs past the
// table is refused as a whole.
struct IDirectDrawPalette : IUnknown
{
    virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) = 0;
    virtual HRESULT SetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) = 0;
};
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;

// Older surface interface. It uses the older descriptions and caps, and its methods take and
// return older surface pointers only; QueryInterface leads to the newer version of the same
// surface.
struct IDirectDrawSurface : IUnknown
{
    virtual HRESULT Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags,
                        LPDDBLTFX effects) = 0;
    virtual HRESULT Flip(IDirectDrawSurface* target, DWORD flags) = 0;
    // The surface returned carries a reference that the caller must release.
    virtual HRESULT GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface** surface) = 0;
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC desc) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
    // The description's dwSize must be set before the call, as it tells which version of the
    // structure the caller has.
    virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(LPVOID surfaceData) = 0;
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    // A null key removes the key set before.
    virtual HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;
};
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;

// Newer surface interface. It is not derived from the older one, so a pointer to one must not be
// cast blindly to the other.
struct IDirectDrawSurface7 : IUnknown
{
    virtual HRESULT Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect,
                        DWORD flags, LPDDBLTFX effects) = 0;
    virtual HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
    virtual HRESULT GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface7** surface) = 0;
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) = 0;
    // Takes a rectangle where the older version takes the data pointer. An object with both
    // versions thus has two overloads, and a bare nullptr argument is ambiguous between them.
    virtual HRESULT Unlock(LPRECT rect) = 0;
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    virtual HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;
};
typedef IDirectDrawSurface7* LPDIRECTDRAWSURFACE7;

// Older display interface. Its creation methods set the out pointer to null before they fail for
// any reason but a null out pointer.
struct IDirectDraw : IUnknown
{
    virtual HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface,
                                  IUnknown* outer) = 0;
    virtual HRESULT FlipToGDISurface() = 0;
    virtual HRESULT GetDisplayMode(LPDDSURFACEDESC desc) = 0;
    virtual HRESULT GetMonitorFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetScanLine(LPDWORD line) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    // Must succeed before a primary surface can be made, and must grant exclusive use before the
    // display mode can be set.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
};
typedef IDirectDraw* LPDIRECTDRAW;

// Newer display interface, which adds the queries for video memory and for the adapter.
struct IDirectDraw7 : IUnknown
{
    virtual HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                  IUnknown* outer) = 0;
    virtual HRESULT FlipToGDISurface() = 0;
    // Either count may be null if the caller does not want it; the caps may not.
    virtual HRESULT GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) = 0;
    virtual HRESULT GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags) = 0;
    virtual HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT GetMonitorFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetScanLine(LPDWORD line) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                   DWORD flags) = 0;
    virtual HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;
};
typedef IDirectDraw7* LPDIRECTDRAW7;

// The entry points of the "ddraw.dll" module.
HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer);
// The iid must be IID_IDirectDraw7, and the pointer stored is of that interface type.
HRESULT DirectDrawCreateEx(GUID* driver, LPVOID* directDraw, REFIID iid, IUnknown* outer);
// Types for calling the entry points through addresses looked up in the module at run time.
typedef HRESULT (*LPDIRECTDRAWCREATE)(GUID*, LPDIRECTDRAW*, IUnknown*);
typedef HRESULT (*LPDIRECTDRAWCREATEEX)(GUID*, LPVOID*, REFIID, IUnknown*);
