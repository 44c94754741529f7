/*
 * Keeps the device's lifetime and the settings that drawing works from: the render target,
 * viewport, scene flag, render states and stage states. The constructor takes its references and
 * sets defaults; later calls replace single settings after checking them, so that Clear and
 * DrawPrimitive can use the viewport without testing it again. Calls that consult a hook do so
 * first and return its failure before touching any state. BeginScene must come before
 * DrawPrimitive, and EndScene closes the scene again.
 */
#include "platform/d3d/Direct3DDeviceObject.h"

#include "platform/d3d/DeviceFormats.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"

#include <cstring>

namespace Platform
{
namespace
{

// Covers the full surface with a depth range of 0 to 1; the lower bound comes from the zeroed
// structure.
D3DVIEWPORT7 WholeSurface(DirectDrawSurfaceObject* surface)
{
    const std::shared_ptr<PixelBuffer> pixels = surface->Pixels();
    D3DVIEWPORT7 viewport = {};
    viewport.dwWidth = static_cast<DWORD>(pixels->Width());
    viewport.dwHeight = static_cast<DWORD>(pixels->Height());
    viewport.dvMaxZ = 1.0f;
    return viewport;
}

// Starts from zero, so whatever is not set here is reported as unsupported.
D3DPRIMCAPS PrimitiveCaps(const Direct3DHooks& hooks)
{
    D3DPRIMCAPS caps = {};
    caps.dwSize = sizeof(D3DPRIMCAPS);
    caps.dwMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    caps.dwSrcBlendCaps =
        D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA;
    caps.dwDestBlendCaps = caps.dwSrcBlendCaps;
    caps.dwShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    // Palette alpha is reported under the same hook setting that makes PrepareStage take alpha
    // from the entries' flags.
    caps.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                         (hooks.alphaPalette ? D3DPTEXTURECAPS_ALPHAPALETTE : 0);
    caps.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR |
                               D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                               D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    caps.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP;
    return caps;
}

} // namespace

// Both pointers must be valid, as they are used at once. The reference count starts at 1, so the
// creator owns the first reference and must release it.
Direct3DDeviceObject::Direct3DDeviceObject(IDirect3D7* owner, DirectDrawSurfaceObject* target)
    : mOwner(owner), mTarget(target)
{
    mOwner->AddRef();
    mTarget->AddRef();
    // Reads the target's size, so the target must already be stored.
    mViewport = WholeSurface(mTarget);
    SetDefaultStates();
}

Direct3DDeviceObject::~Direct3DDeviceObject()
{
    // A bound texture holds a reference of the device's, which ends here. The owner is released
    // last, after the surfaces.
    for (Stage& stage : mStages)
    {
        if (stage.mTexture != nullptr)
            stage.mTexture->Release();
    }
    mTarget->Release();
    mOwner->Release();
}

// Puts each state at its starting value; those not named become 0, which also leaves alpha
// blending off.
void Direct3DDeviceObject::SetDefaultStates()
{
    mRenderStates.fill(0);
    mRenderStates[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
    mRenderStates[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
    mRenderStates[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    mRenderStates[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    mRenderStates[D3DRENDERSTATE_LASTPIXEL] = TRUE;
    mRenderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    mRenderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    // Counter-clockwise triangles are dropped until the caller changes this state.
    mRenderStates[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    mRenderStates[D3DRENDERSTATE_CLIPPING] = TRUE;
    mRenderStates[D3DRENDERSTATE_LIGHTING] = TRUE;
    mRenderStates[D3DRENDERSTATE_COLORVERTEX] = TRUE;
    for (DWORD s = 0; s < kStages; ++s)
    {
        std::array<DWORD, kStageStates>& states = mStages[s].mStates;
        states.fill(0);
        // Only stage 0 starts enabled. With stage 1 disabled, PrepareStage does not look at its
        // texture and the draw runs with one stage.
        states[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Stage 0 starts with coordinate set 0 and stage 1 with set 1. A vertex carrying one set
        // therefore gives stage 1 coordinates of 0 until this is changed.
        states[D3DTSS_TEXCOORDINDEX] = s;
        states[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
        // PrepareStage reads the separate U and V modes, not the combined one above.
        states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        states[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        states[D3DTSS_MINFILTER] = D3DTFN_POINT;
        states[D3DTSS_MIPFILTER] = D3DTFP_NONE;
    }
}

HRESULT Direct3DDeviceObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_INVALIDARG;
    *object = nullptr;
    // The output is already null here, so a refused interface leaves no stale pointer with the
    // caller.
    if (iid != IID_IDirect3DDevice7 && iid != IID_IUnknown)
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirect3DDevice7*>(this);
    return S_OK;
}

ULONG Direct3DDeviceObject::AddRef()
{
    return ++mReferences;
}

ULONG Direct3DDeviceObject::Release()
{
    // The count is kept in a local because the member is gone once the object deletes itself.
    const ULONG left = --mReferences;
    if (left == 0)
        delete this;
    return left;
}

// Needs no device, so a surface can be tested before one is created. Null is an expected input:
// SetRenderTarget passes it on when its cast fails.
HRESULT Direct3DDeviceObject::CheckRenderTarget(DirectDrawSurfaceObject* surface)
{
    if (surface == nullptr)
        return DDERR_INVALIDPARAMS;
    if (!(surface->Caps() & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDCAPS;
    TargetLayout layout;
    if (!TargetLayoutOf(surface->Pixels()->Format(), &layout))
        return DDERR_INVALIDPIXELFORMAT;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::GetCaps(LPD3DDEVICEDESC7 desc)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::GetCaps);
    if (FAILED(hooked))
        return hooked;
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    const Direct3DHooks hooks = GetDirect3DHooks();
    // Fields not filled below stay 0, meaning no support.
    std::memset(desc, 0, sizeof(*desc));
    // Only transformed vertices are reported, in line with DrawPrimitive, which accepts no
    // position format but XYZRHW.
    desc->dwDevCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX;
    desc->dpcTriCaps = PrimitiveCaps(hooks);
    desc->dpcLineCaps = desc->dpcTriCaps;
    desc->dwDeviceRenderBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc->dwMinTextureWidth = hooks.minTextureWidth;
    desc->dwMinTextureHeight = hooks.minTextureHeight;
    desc->dwMaxTextureWidth = hooks.maxTextureWidth;
    desc->dwMaxTextureHeight = hooks.maxTextureHeight;
    desc->dwMaxTextureAspectRatio = hooks.maxTextureAspectRatio;
    // The low bits of this field give the number of coordinate sets. DrawPrimitive accepts
    // vertices with up to 8, but a draw can use only one per stage.
    desc->dwFVFCaps = kStages;
    desc->dwTextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 |
                            D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_ADD;
    desc->wMaxTextureBlendStages = kStages;
    desc->wMaxSimultaneousTextures = kStages;
    desc->deviceGUID = IID_IDirect3DHALDevice;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                 LPVOID context)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::EnumTextureFormats);
    if (FAILED(hooked))
        return hooked;
    if (callback == nullptr)
        return DDERR_INVALIDPARAMS;
    // Works on its own copy of the list, so the callback cannot disturb the loop. An empty list in
    // the hooks selects the device's own formats.
    std::vector<DDPIXELFORMAT> formats = GetDirect3DHooks().textureFormats;
    if (formats.empty())
        formats = DeviceTextureFormats();
    // Each format is copied again, since the callback gets a writable pointer.
    for (DDPIXELFORMAT format : formats)
    {
        // Cancelling ends the enumeration early but still counts as success.
        if (callback(&format, context) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::BeginScene()
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::BeginScene);
    if (FAILED(hooked))
        return hooked;
    // Scenes do not nest; a second begin fails and leaves the first one open.
    if (mInScene)
        return D3DERR_SCENE_IN_SCENE;
    mInScene = true;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::EndScene()
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::EndScene);
    if (FAILED(hooked))
        return hooked;
    if (!mInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    // Primitives are drawn as they are submitted, so there is nothing left to flush.
    mInScene = false;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetRenderTarget(LPDIRECTDRAWSURFACE7 surface, DWORD /*flags*/)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::SetRenderTarget);
    if (FAILED(hooked))
        return hooked;
    // Gives null both for a null argument and for a surface of another class; the check below
    // turns either into an error, and the old target stays.
    auto* target = dynamic_cast<DirectDrawSurfaceObject*>(surface);
    const HRESULT usable = CheckRenderTarget(target);
    if (FAILED(usable))
        return usable;
    // Taking the new reference first matters when the same surface is set again: releasing first
    // could destroy it if the device held the last reference.
    target->AddRef();
    mTarget->Release();
    mTarget = target;
    // The old viewport could reach beyond a smaller target, and drawing does not check for that.
    mViewport = WholeSurface(mTarget);
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::GetRenderTarget(LPDIRECTDRAWSURFACE7* surface)
{
    if (surface == nullptr)
        return DDERR_INVALIDPARAMS;
    // The caller receives its own reference and must release it.
    mTarget->AddRef();
    *surface = static_cast<IDirectDrawSurface7*>(mTarget);
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetViewport(LPD3DVIEWPORT7 viewport)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::SetViewport);
    if (FAILED(hooked))
        return hooked;
    if (viewport == nullptr)
        return DDERR_INVALIDPARAMS;
    // The viewport lies inside the render target.
    const std::shared_ptr<PixelBuffer> pixels = mTarget->Pixels();
    // The sums need 64 bits: x 0xFFFFFFFF plus width 2 would wrap to 1 in 32 bits and pass the
    // test below.
    const uint64_t right = uint64_t{viewport->dwX} + viewport->dwWidth;
    const uint64_t bottom = uint64_t{viewport->dwY} + viewport->dwHeight;
    // Touching the edge is allowed: on a surface 640 wide, x 600 with width 40 passes and width 41
    // fails. A refused viewport leaves the current one in force.
    if (viewport->dwWidth == 0 || viewport->dwHeight == 0 ||
        right > static_cast<uint64_t>(pixels->Width()) ||
        bottom > static_cast<uint64_t>(pixels->Height()))
        return DDERR_INVALIDPARAMS;
    mViewport = *viewport;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::GetViewport(LPD3DVIEWPORT7 viewport)
{
    if (viewport == nullptr)
        return DDERR_INVALIDPARAMS;
    *viewport = mViewport;
    return D3D_OK;
}

} // namespace Platform
