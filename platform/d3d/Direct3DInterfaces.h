/*
 * Declares the identifiers and abstract interfaces through which a caller reaches the software 3D
 * device. The caller obtains IDirect3D7, gives CreateDevice a device identifier and a
 * render-target surface, and then sets state and draws through the IDirect3DDevice7 it gets back.
 * Both interfaces derive from IUnknown, so references govern their lifetime.
 */
#pragma once

#include "platform/d3d/Direct3DTypes.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

// The 3D interfaces: the 3D object, which the display object answers for, and
// the device made on a render-target surface.

inline constexpr GUID IID_IDirect3D7 = {
    0x56454C41, 0x3344, 0x0007, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
// The four identifiers here differ only in their third field, so a new one needs a value there
// that is not yet taken.
inline constexpr GUID IID_IDirect3DDevice7 = {
    0x56454C41, 0x3344, 0x0107, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
// The device kinds CreateDevice accepts: both are the layer's one software device.
inline constexpr GUID IID_IDirect3DHALDevice = {
    0x56454C41, 0x3344, 0x0201, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
inline constexpr GUID IID_IDirect3DRGBDevice = {
    0x56454C41, 0x3344, 0x0202, {0x8A, 0x11, 0x00, 0x00, 0x56, 0x45, 0x4C, 0x41}};
typedef const GUID& REFCLSID;

// Virtual calls go by a method's place in this list, so adding or moving one means rebuilding
// implementers and callers together.
struct IDirect3DDevice7 : IUnknown
{
    virtual HRESULT GetCaps(LPD3DDEVICEDESC7 desc) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT SetRenderTarget(LPDIRECTDRAWSURFACE7 surface, DWORD flags) = 0;
    virtual HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE7* surface) = 0;
    virtual HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                          DWORD stencil) = 0;
    virtual HRESULT SetViewport(LPD3DVIEWPORT7 viewport) = 0;
    virtual HRESULT GetViewport(LPD3DVIEWPORT7 viewport) = 0;
    // Fails for a state or value the device does not draw, so the result matters even when the
    // arguments are valid Direct3D.
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) = 0;
    // A null texture empties the stage.
    virtual HRESULT SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                         DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                         LPDWORD value) = 0;
    // The vertices are untyped: vertexFormat alone describes their layout, so it must match the
    // data passed.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                  DWORD count, DWORD flags) = 0;
};
typedef IDirect3DDevice7* LPDIRECT3DDEVICE7;

struct IDirect3D7 : IUnknown
{
    virtual HRESULT CreateDevice(REFCLSID device, LPDIRECTDRAWSURFACE7 surface,
                                 LPDIRECT3DDEVICE7* result) = 0;
};
typedef IDirect3D7* LPDIRECT3D7;
