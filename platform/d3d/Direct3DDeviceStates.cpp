/*
 * Stores the device's render states, stage states and bound textures, refusing at set time
 * whatever the device cannot draw. The setters first ask the hooks for a forced failure, then
 * check their arguments, and write only after both pass, so a failed call leaves the earlier state
 * as it was. The getters bypass the hooks and return the stored value. A bound texture is held by
 * a counted reference, which moves when another takes its place on the stage.
 */
#include "platform/d3d/Direct3DDeviceObject.h"

#include "platform/d3d/DeviceFormats.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"

namespace Platform
{
namespace
{

// PixelStages::Factor turns any factor it has no case for into 255, the same as ONE, so a factor
// accepted here needs a case there.
bool IsBlend(DWORD value)
{
    return value == D3DBLEND_ZERO || value == D3DBLEND_ONE || value == D3DBLEND_SRCALPHA ||
           value == D3DBLEND_INVSRCALPHA;
}

// Whether the device draws a render state with this value. States that do
// not change what a pre-transformed primitive looks like without a depth
// buffer are taken with any value; those that would, only with the values
// the device draws.
bool IsDrawnState(D3DRENDERSTATETYPE state, DWORD value)
{
    switch (state)
    {
        case D3DRENDERSTATE_ALPHABLENDENABLE:
        case D3DRENDERSTATE_TEXTUREPERSPECTIVE:
        case D3DRENDERSTATE_ZENABLE:
        case D3DRENDERSTATE_ZWRITEENABLE:
        case D3DRENDERSTATE_ZFUNC:
        case D3DRENDERSTATE_DITHERENABLE:
        case D3DRENDERSTATE_SPECULARENABLE:
        case D3DRENDERSTATE_LASTPIXEL:
        case D3DRENDERSTATE_CLIPPING:
        case D3DRENDERSTATE_LIGHTING:
        case D3DRENDERSTATE_EXTENTS:
        case D3DRENDERSTATE_AMBIENT:
        case D3DRENDERSTATE_COLORVERTEX:
        case D3DRENDERSTATE_LOCALVIEWER:
        case D3DRENDERSTATE_NORMALIZENORMALS:
            return true;
        case D3DRENDERSTATE_SRCBLEND:
        case D3DRENDERSTATE_DESTBLEND:
            return IsBlend(value);
        case D3DRENDERSTATE_CULLMODE:
            return value == D3DCULL_NONE || value == D3DCULL_CW || value == D3DCULL_CCW;
        case D3DRENDERSTATE_SHADEMODE:
            // Flat shading is refused rather than drawn as Gouraud.
            return value == D3DSHADE_GOURAUD;
        case D3DRENDERSTATE_FILLMODE:
            return value == D3DFILL_SOLID;
        // These would alter the drawn pixels, so they may only be switched off:
        // D3DRENDERSTATE_FOGENABLE succeeds with FALSE and fails with TRUE.
        case D3DRENDERSTATE_ANTIALIAS:
        case D3DRENDERSTATE_ALPHATESTENABLE:
        case D3DRENDERSTATE_FOGENABLE:
        case D3DRENDERSTATE_STIPPLEDALPHA:
        case D3DRENDERSTATE_COLORKEYENABLE:
            return value == FALSE;
        default:
            return false;
    }
}

// PixelStages::Operate returns its first argument for an operation it has no case for, so an
// operation added here must be added there too. D3DTOP_DISABLE is handled earlier, in
// PixelStages::Stage.
bool IsOperation(DWORD value)
{
    return value == D3DTOP_DISABLE || value == D3DTOP_SELECTARG1 || value == D3DTOP_SELECTARG2 ||
           value == D3DTOP_MODULATE || value == D3DTOP_ADD;
}

// Values are compared whole, so an argument with a modifier such as D3DTA_COMPLEMENT is refused.
// PixelStages::Argument masks the value with D3DTA_SELECTMASK and would silently drop the
// modifier.
bool IsArgument(DWORD value)
{
    return value == D3DTA_DIFFUSE || value == D3DTA_CURRENT || value == D3DTA_TEXTURE;
}

bool IsDrawnStageState(D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    switch (state)
    {
        case D3DTSS_COLOROP:
        case D3DTSS_ALPHAOP:
            return IsOperation(value);
        case D3DTSS_COLORARG1:
        case D3DTSS_COLORARG2:
        case D3DTSS_ALPHAARG1:
        case D3DTSS_ALPHAARG2:
            return IsArgument(value);
        case D3DTSS_TEXCOORDINDEX:
            // The low 16 bits select a coordinate set from 0 to 7 and the high bits, which ask for
            // generated coordinates, must be clear: 7 passes, 8 fails the first test and 0x10001
            // fails the second.
            return (value & 0xFFFF) < 8 && (value >> 16) == 0;
        case D3DTSS_ADDRESS:
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV:
            // The sampler can only wrap a coordinate or hold it at the edge, so mirror and border
            // addressing are refused.
            return value == D3DTADDRESS_WRAP || value == D3DTADDRESS_CLAMP;
        case D3DTSS_MAGFILTER:
        case D3DTSS_MINFILTER:
            return value == D3DTFG_POINT || value == D3DTFG_LINEAR;
        case D3DTSS_MIPFILTER:
            return value == D3DTFP_NONE || value == D3DTFP_POINT || value == D3DTFP_LINEAR;
        // Without mip levels or border addressing these change nothing.
        case D3DTSS_BORDERCOLOR:
        case D3DTSS_MIPMAPLODBIAS:
        case D3DTSS_MAXMIPLEVEL:
        case D3DTSS_MAXANISOTROPY:
            return true;
        default:
            return false;
    }
}

} // namespace

HRESULT Direct3DDeviceObject::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::SetRenderState);
    if (FAILED(hooked))
        return hooked;
    if (!IsDrawnState(state, value))
        return DDERR_INVALIDPARAMS;
    // The index is not compared with kRenderStates here: the list in IsDrawnState is what bounds
    // it, so a state added there must lie below kRenderStates.
    mRenderStates[state] = value;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    // Reading is wider than setting: any state below kRenderStates is answered, even one
    // SetRenderState refuses.
    if (value == nullptr || state >= kRenderStates)
        return DDERR_INVALIDPARAMS;
    *value = mRenderStates[state];
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                   DWORD value)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::SetTextureStageState);
    if (FAILED(hooked))
        return hooked;
    if (stage >= kStages || !IsDrawnStageState(state, value))
        return DDERR_INVALIDPARAMS;
    std::array<DWORD, kStageStates>& states = mStages[stage].mStates;
    states[state] = value;
    // The combined address mode overwrites both axes, but a later change to one axis does not flow
    // back. After ADDRESS = CLAMP and ADDRESSU = WRAP, U wraps, V clamps and ADDRESS still reads
    // CLAMP.
    if (state == D3DTSS_ADDRESS)
        states[D3DTSS_ADDRESSU] = states[D3DTSS_ADDRESSV] = value;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                   LPDWORD value)
{
    if (value == nullptr || stage >= kStages || state >= kStageStates)
        return DDERR_INVALIDPARAMS;
    *value = mStages[stage].mStates[state];
    return D3D_OK;
}

// Decides whether a surface can be bound, testing the texture capability, then the format, then
// the size; the first failure picks the error code. The pointer must not be null, which SetTexture
// ensures.
HRESULT Direct3DDeviceObject::CheckTexture(DirectDrawSurfaceObject* texture) const
{
    if (!(texture->Caps() & DDSCAPS_TEXTURE))
        return DDERR_INVALIDCAPS;
    const std::shared_ptr<PixelBuffer> pixels = texture->Pixels();
    TexelLayout layout;
    if (!TexelLayoutOf(pixels->Format(), &layout))
        return D3DERR_TEXTURE_NO_SUPPORT;
    // Only a format the device lists is drawn.
    const Direct3DHooks hooks = GetDirect3DHooks();
    // A list from the hooks replaces the device's own formats instead of adding to them, so a
    // layout missing from it is refused.
    std::vector<DDPIXELFORMAT> offered = hooks.textureFormats;
    if (offered.empty())
        offered = DeviceTextureFormats();
    bool listed = false;
    for (const DDPIXELFORMAT& format : offered)
    {
        TexelLayout offeredLayout;
        // Formats match by the layout they decode to, not field by field. An offered format
        // without a known layout is skipped.
        if (TexelLayoutOf(format, &offeredLayout) && offeredLayout == layout)
            listed = true;
    }
    if (!listed)
        return D3DERR_TEXTURE_NO_SUPPORT;
    const DWORD width = static_cast<DWORD>(pixels->Width());
    const DWORD height = static_cast<DWORD>(pixels->Height());
    // The ratio is tested in both directions by multiplying, in 64 bits so the product cannot
    // overflow. With a limit of 8, a height of 16 allows a width of 128, since 128 > 8 * 16 is
    // false, while 256 gives D3DERR_TEXTURE_BADSIZE.
    const DWORD aspect = hooks.maxTextureAspectRatio;
    if (width < hooks.minTextureWidth || height < hooks.minTextureHeight ||
        width > hooks.maxTextureWidth || height > hooks.maxTextureHeight ||
        (aspect != 0 && (width > uint64_t{aspect} * height || height > uint64_t{aspect} * width)))
        return D3DERR_TEXTURE_BADSIZE;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::SetTexture);
    if (FAILED(hooked))
        return hooked;
    if (stage >= kStages)
        return DDERR_INVALIDPARAMS;
    // The cast gives null both for a null texture, which empties the stage, and for a surface of
    // another class, which is an error; the test below tells them apart.
    auto* surface = dynamic_cast<DirectDrawSurfaceObject*>(texture);
    if (texture != nullptr && surface == nullptr)
        return DDERR_INVALIDPARAMS;
    if (surface != nullptr)
    {
        const HRESULT usable = CheckTexture(surface);
        if (FAILED(usable))
            return usable;
        // The new reference is taken before the old one is released. If the stage holds the last
        // reference and the same texture is set again, the count goes 1, 2, 1; in the other order
        // it would reach 0 and the surface would be gone before it is stored.
        surface->AddRef();
    }
    if (mStages[stage].mTexture != nullptr)
        mStages[stage].mTexture->Release();
    mStages[stage].mTexture = surface;
    return D3D_OK;
}

// The caller receives a reference of its own and must release it. An empty stage gives null with
// D3D_OK.
HRESULT Direct3DDeviceObject::GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture)
{
    if (texture == nullptr || stage >= kStages)
        return DDERR_INVALIDPARAMS;
    *texture = mStages[stage].mTexture;
    if (*texture != nullptr)
        (*texture)->AddRef();
    return D3D_OK;
}

} // namespace Platform
