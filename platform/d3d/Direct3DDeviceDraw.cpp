/*
 * Fills and draws straight into the render target's memory. Clear and DrawPrimitive first refuse
 * bad arguments and a lost or locked target, so a call that fails these checks changes no pixels.
 * A draw then copies the stage states, textures and palettes into one PixelState, picks the
 * combine and blend modes from it, decodes the caller's vertices and passes them to the rasterizer
 * primitive by primitive. Both hold the target buffer's mutex while writing, and both rely on the
 * stored viewport to stay inside the surface.
 */
#include "platform/d3d/Direct3DDeviceObject.h"

#include "platform/d3d/DeviceFormats.h"
#include "platform/d3d/Direct3DHooks.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Platform
{
namespace
{

// DrawPrimitive rejects a format with any other bit set. That keeps its stride arithmetic true,
// since the bits that resize a coordinate set are refused and each set is two floats.
constexpr DWORD kKnownVertexBits =
    D3DFVF_POSITION_MASK | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;

// Copying the bytes avoids an aligned float access, because the caller's vertex buffer need not be
// aligned.
float ReadFloat(const uint8_t* at)
{
    float value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

DWORD ReadWord(const uint8_t* at)
{
    DWORD value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// The pixel value of a colour in the target's layout.
uint32_t TargetValue(TargetLayout layout, D3DCOLOR color)
{
    switch (layout)
    {
        case TargetLayout::Rgb565:
            return TargetRgb565::Write(color);
        case TargetLayout::Rgb555:
            return TargetRgb555::Write(color);
        // The 24-bit and 32-bit layouts share this value; they differ in pixel size, which
        // FillArea takes from the buffer.
        default:
            return TargetRgb8888::Write(color);
    }
}

// Writes the top row pixel by pixel and copies it to the rows below. For columns 10 to 20 and rows
// 5 to 8 at 2 bytes a pixel, Set runs 10 times and 20 bytes are copied to rows 6 and 7. Right and
// bottom are exclusive, and the caller must have clipped the area to the buffer.
void FillArea(PixelBuffer& pixels, const RECT& area, uint32_t value)
{
    // Clipping can leave an area with its edges crossed. Without this return a negative width
    // would turn into a huge unsigned byte count.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    for (int32_t x = area.left; x < area.right; ++x)
        pixels.Set(x, area.top, value);
    const size_t bytes = static_cast<size_t>(area.right - area.left) * pixels.BytesPerPixel();
    const uint8_t* first =
        pixels.Row(area.top) + static_cast<size_t>(area.left) * pixels.BytesPerPixel();
    for (int32_t y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(pixels.Row(y) + static_cast<size_t>(area.left) * pixels.BytesPerPixel(), first,
                    bytes);
}

// Accepts texture and diffuse in either order. Counting the current colour as diffuse holds only
// for stage 0, where no earlier stage has changed it. An argument with a modifier bit matches
// neither and so sends the draw to the general mode.
bool IsModulateOf(DWORD a, DWORD b)
{
    const bool aTexture = a == D3DTA_TEXTURE;
    const bool bTexture = b == D3DTA_TEXTURE;
    const bool aDiffuse = a == D3DTA_DIFFUSE || a == D3DTA_CURRENT;
    const bool bDiffuse = b == D3DTA_DIFFUSE || b == D3DTA_CURRENT;
    return (aTexture && bDiffuse) || (aDiffuse && bTexture);
}

} // namespace

HRESULT Direct3DDeviceObject::Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color,
                                    D3DVALUE /*z*/, DWORD /*stencil*/)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::Clear);
    if (FAILED(hooked))
        return hooked;
    // The device has neither a depth nor a stencil buffer.
    if (flags & D3DCLEAR_ZBUFFER)
        return D3DERR_ZBUFFER_NOTPRESENT;
    if (flags & D3DCLEAR_STENCIL)
        return D3DERR_STENCILBUFFER_NOTPRESENT;
    if (count > 0 && rects == nullptr)
        return DDERR_INVALIDPARAMS;
    // Without the target flag there is nothing to fill, so the call succeeds even on a lost or
    // locked surface.
    if (!(flags & D3DCLEAR_TARGET))
        return D3D_OK;
    if (FAILED(mTarget->IsLost()))
        return DDERR_SURFACELOST;
    if (mTarget->IsLockedNow())
        return DDERR_SURFACEBUSY;
    const std::shared_ptr<PixelBuffer> pixels = mTarget->Pixels();
    mTarget->NoteWrittenOutside();
    TargetLayout layout;
    // The result is not read, so the target's format must be one CheckRenderTarget accepts.
    TargetLayoutOf(pixels->Format(), &layout);
    const uint32_t value = TargetValue(layout, color);
    const RECT viewport = {static_cast<LONG>(mViewport.dwX), static_cast<LONG>(mViewport.dwY),
                           static_cast<LONG>(mViewport.dwX + mViewport.dwWidth),
                           static_cast<LONG>(mViewport.dwY + mViewport.dwHeight)};
    std::lock_guard<std::mutex> lock(pixels->Mutex());
    if (count == 0)
    {
        // No rectangles means the whole viewport, not the whole surface.
        FillArea(*pixels, viewport, value);
        return D3D_OK;
    }
    for (DWORD i = 0; i < count; ++i)
    {
        // Intersects the rectangle with the viewport. With a viewport from 0 to 640, a rectangle
        // from -10 to 50 becomes 0 to 50, while one from 700 to 800 becomes 700 to 640, which
        // FillArea skips.
        const RECT area = {
            std::max(rects[i].x1, viewport.left), std::max(rects[i].y1, viewport.top),
            std::min(rects[i].x2, viewport.right), std::min(rects[i].y2, viewport.bottom)};
        FillArea(*pixels, area, value);
    }
    return D3D_OK;
}

// Copies one stage's states and texture description into the pixel state. The view keeps raw
// pointers into the pixel buffer and the palette array, so the caller must keep both alive until
// the drawing is done.
HRESULT Direct3DDeviceObject::PrepareStage(DWORD stage, PixelState& state,
                                           std::shared_ptr<PixelBuffer>& pixels,
                                           std::array<uint32_t, 256>& palette) const
{
    const std::array<DWORD, kStageStates>& states = mStages[stage].mStates;
    state.mOps[stage] = {states[D3DTSS_COLOROP],   states[D3DTSS_COLORARG1],
                         states[D3DTSS_COLORARG2], states[D3DTSS_ALPHAOP],
                         states[D3DTSS_ALPHAARG1], states[D3DTSS_ALPHAARG2]};
    DirectDrawSurfaceObject* texture = mStages[stage].mTexture;
    state.mHasTexture[stage] = false;
    // The operations are already copied, because the combine choice needs them even without a
    // texture. Leaving here also means that a locked texture on a disabled stage does not fail the
    // draw.
    if (texture == nullptr || states[D3DTSS_COLOROP] == D3DTOP_DISABLE)
        return D3D_OK;
    if (texture->IsLockedNow())
        return DDERR_SURFACEBUSY;
    pixels = texture->Pixels();
    TextureView& view = state.mTexture[stage];
    TexelLayoutOf(pixels->Format(), &view.mLayout);
    view.mBits = pixels->Bits();
    view.mPitch = pixels->Pitch();
    view.mWidth = pixels->Width();
    view.mHeight = pixels->Height();
    view.mWrapU = states[D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP;
    view.mWrapV = states[D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP;
    if (view.mLayout == TexelLayout::Palette8)
    {
        // Without a palette every index reads as transparent black.
        palette.fill(0);
        // The palette is read anew for each draw, so changed entries show from the next one. If
        // reading the entries fails, the zeros stay.
        IDirectDrawPalette* attached = texture->Palette();
        PALETTEENTRY entries[256];
        if (attached != nullptr && SUCCEEDED(attached->GetEntries(0, 0, 256, entries)))
        {
            // Packs each entry as alpha, red, green, blue. Red 255, green 128, blue 0 with flags 0
            // gives 0xFFFF8000, or 0x00FF8000 when the flags byte serves as alpha.
            const bool alpha = GetDirect3DHooks().alphaPalette;
            for (size_t i = 0; i < palette.size(); ++i)
                palette[i] = (alpha ? uint32_t{entries[i].peFlags} : 0xFFu) << 24 |
                             uint32_t{entries[i].peRed} << 16 | uint32_t{entries[i].peGreen} << 8 |
                             entries[i].peBlue;
        }
        view.mPalette = palette.data();
    }
    state.mHasTexture[stage] = true;
    return D3D_OK;
}

// Recognises two common set-ups of stage 0 and leaves the rest to the general mode. Colour and
// alpha must both match: the default states modulate colour but select the texture's alpha, so
// they come out as General. PrepareStage must have filled the operations first.
CombineMode Direct3DDeviceObject::ChooseCombine(const PixelState& state) const
{
    const StageOps& ops = state.mOps[0];
    if (ops.mColorOp == D3DTOP_SELECTARG1 && ops.mColorArg1 == D3DTA_TEXTURE &&
        ops.mAlphaOp == D3DTOP_SELECTARG1 && ops.mAlphaArg1 == D3DTA_TEXTURE)
        return CombineMode::Texel;
    if (ops.mColorOp == D3DTOP_MODULATE && IsModulateOf(ops.mColorArg1, ops.mColorArg2) &&
        ops.mAlphaOp == D3DTOP_MODULATE && IsModulateOf(ops.mAlphaArg1, ops.mAlphaArg2))
        return CombineMode::TexelTimesDiffuse;
    return CombineMode::General;
}

// Maps the blend factors to a named mode. One and zero give Replace even with blending on, as the
// old pixel then adds nothing.
BlendMode Direct3DDeviceObject::ChooseBlend() const
{
    if (!mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE])
        return BlendMode::Replace;
    const DWORD source = mRenderStates[D3DRENDERSTATE_SRCBLEND];
    const DWORD dest = mRenderStates[D3DRENDERSTATE_DESTBLEND];
    if (source == D3DBLEND_ONE && dest == D3DBLEND_ZERO)
        return BlendMode::Replace;
    if (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA)
        return BlendMode::Over;
    if (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE)
        return BlendMode::AddAlpha;
    if (source == D3DBLEND_ONE && dest == D3DBLEND_ONE)
        return BlendMode::AddOne;
    return BlendMode::General;
}

// Splits the vertices into primitives and drops incomplete ones: 7 vertices in a triangle list
// give 2 triangles. The tests add to the index rather than subtract from the unsigned count, which
// would wrap for counts of 0 or 1.
void Direct3DDeviceObject::DrawPrimitives(D3DPRIMITIVETYPE type, DeviceRasterizer& rasterizer,
                                          const DeviceVertex* v, DWORD count) const
{
    switch (type)
    {
        case D3DPT_POINTLIST:
            for (DWORD i = 0; i < count; ++i)
                rasterizer.Point(v[i]);
            break;
        case D3DPT_LINELIST:
            for (DWORD i = 0; i + 1 < count; i += 2)
                rasterizer.Line(v[i], v[i + 1]);
            break;
        case D3DPT_LINESTRIP:
            // Each line leaves out its second end, so a joint is plotted once, by the line that
            // starts there. This matters when blending.
            for (DWORD i = 0; i + 1 < count; ++i)
                rasterizer.Line(v[i], v[i + 1]);
            break;
        case D3DPT_TRIANGLELIST:
            for (DWORD i = 0; i + 2 < count; i += 3)
                rasterizer.Triangle(v[i], v[i + 1], v[i + 2]);
            break;
        case D3DPT_TRIANGLESTRIP:
            // Every other triangle is turned, so all keep the first one's winding.
            for (DWORD i = 0; i + 2 < count; ++i)
            {
                // Four vertices give the triangles 0, 1, 2 and 2, 1, 3.
                if (i & 1)
                    rasterizer.Triangle(v[i + 1], v[i], v[i + 2]);
                else
                    rasterizer.Triangle(v[i], v[i + 1], v[i + 2]);
            }
            break;
        case D3DPT_TRIANGLEFAN:
            // Five vertices give 0, 1, 2, then 0, 2, 3, then 0, 3, 4.
            for (DWORD i = 1; i + 1 < count; ++i)
                rasterizer.Triangle(v[0], v[i], v[i + 1]);
            break;
    }
}

HRESULT Direct3DDeviceObject::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                            LPVOID vertices, DWORD count, DWORD /*flags*/)
{
    const HRESULT hooked = HookedDirect3DResult(Direct3DCall::DrawPrimitive);
    if (FAILED(hooked))
        return hooked;
    if (!mInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN)
        return D3DERR_INVALIDPRIMITIVETYPE;
    const DWORD sets = (vertexFormat & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if ((vertexFormat & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW ||
        (vertexFormat & ~kKnownVertexBits) != 0 || sets > 8)
        return D3DERR_INVALIDVERTEXFORMAT;
    // A count of 0 passes and draws nothing, but still needs a buffer. The upper limit also bounds
    // the decoded copy below.
    if (vertices == nullptr || count > kMaxVertices)
        return DDERR_INVALIDPARAMS;
    if (FAILED(mTarget->IsLost()))
        return DDERR_SURFACELOST;
    if (mTarget->IsLockedNow())
        return DDERR_SURFACEBUSY;

    PixelState state;
    // These own what the texture views point to, so they must live as long as the rasterizer.
    std::shared_ptr<PixelBuffer> texturePixels[kStages];
    std::array<uint32_t, 256> palettes[kStages];
    for (DWORD s = 0; s < kStages; ++s)
    {
        const HRESULT prepared = PrepareStage(s, state, texturePixels[s], palettes[s]);
        if (FAILED(prepared))
            return prepared;
    }
    // A disabled stage ends the stages.
    state.mStage1 =
        state.mOps[0].mColorOp != D3DTOP_DISABLE && state.mOps[1].mColorOp != D3DTOP_DISABLE;
    state.mCombine = ChooseCombine(state);
    state.mBlend = ChooseBlend();
    state.mSrcBlend = mRenderStates[D3DRENDERSTATE_SRCBLEND];
    state.mDestBlend = mRenderStates[D3DRENDERSTATE_DESTBLEND];

    // Each stage reads the coordinate set its index names; sets the vertex
    // does not carry read as 0.
    const bool hasDiffuse = (vertexFormat & D3DFVF_DIFFUSE) != 0;
    // Position and rhw take 16 bytes, then come the optional colours, then 8 bytes per coordinate
    // set. With diffuse, specular and one set, the sets start at 24 and the stride is 32.
    const size_t setsAt = 16 + (hasDiffuse ? 4 : 0) + ((vertexFormat & D3DFVF_SPECULAR) ? 4 : 0);
    const size_t stride = setsAt + 8 * sets;
    DWORD coordSet[kStages];
    StageSampling sampling[kStages];
    for (DWORD s = 0; s < kStages; ++s)
    {
        const std::array<DWORD, kStageStates>& states = mStages[s].mStates;
        // The set number sits in the low 16 bits; the upper bits hold flags.
        coordSet[s] = states[D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        // The loop below stores the chosen set under the stage's own number, so the rasterizer
        // reads set s for stage s.
        sampling[s].mCoordSet = static_cast<int32_t>(s);
        sampling[s].mMagLinear = states[D3DTSS_MAGFILTER] == D3DTFG_LINEAR;
        sampling[s].mMinLinear = states[D3DTSS_MINFILTER] == D3DTFN_LINEAR;
    }
    std::vector<DeviceVertex> read(count);
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    for (DWORD i = 0; i < count; ++i)
    {
        const uint8_t* at = bytes + stride * i;
        DeviceVertex& v = read[i];
        v.mX = ReadFloat(at);
        v.mY = ReadFloat(at + 4);
        // Opaque white leaves the texture unchanged when the two are multiplied.
        v.mDiffuse = hasDiffuse ? ReadWord(at + 16) : 0xFFFFFFFF;
        for (DWORD s = 0; s < kStages; ++s)
        {
            // Skipping also keeps the read inside the vertex: with one set, index 1 would start at
            // the next vertex.
            if (coordSet[s] >= sets)
                continue;
            const uint8_t* pair = at + setsAt + 8 * coordSet[s];
            v.mTex[s][0] = ReadFloat(pair);
            v.mTex[s][1] = ReadFloat(pair + 4);
        }
    }

    const std::shared_ptr<PixelBuffer> target = mTarget->Pixels();
    mTarget->NoteWrittenOutside();
    DrawTarget draw;
    draw.mBits = target->Bits();
    draw.mPitch = target->Pitch();
    TargetLayoutOf(target->Format(), &draw.mLayout);
    draw.mLeft = static_cast<int32_t>(mViewport.dwX);
    draw.mTop = static_cast<int32_t>(mViewport.dwY);
    draw.mRight = static_cast<int32_t>(mViewport.dwX + mViewport.dwWidth);
    draw.mBottom = static_cast<int32_t>(mViewport.dwY + mViewport.dwHeight);
    // The rasterizer keeps a reference to the pixel state, which must therefore outlive it.
    DeviceRasterizer rasterizer(draw, state, sampling, mRenderStates[D3DRENDERSTATE_CULLMODE]);
    std::lock_guard<std::mutex> lock(target->Mutex());
    DrawPrimitives(type, rasterizer, read.data(), count);
    return D3D_OK;
}

} // namespace Platform
