/*
 * Checks a Direct3D 7 device through its public interface, by the result codes it returns and by
 * pixels read back from its target. The drawing tests share one path: MakeDevice sets up a target
 * and device, states are set, Draw or DrawQuad renders, and Pixel is compared with colours worked
 * out by hand. Two tests install new hooks while a device already exists, to change the limits it
 * reports and to make chosen calls fail. Order matters throughout: a primitive is accepted only
 * inside an open scene and on an unlocked target, and settings stay in force until they are
 * changed.
 */
#include "tests/platform/d3d/DeviceFixture.h"

#include <set>

namespace Platform::Testing
{
namespace
{

class Direct3DDeviceTest : public DeviceFixture
{
};

TEST_F(Direct3DDeviceTest, DevicesAreMadeOnlyOn3DSurfacesTheyCanDrawInto)
{
    IDirectDrawSurface7* plain = MakeSurface(DDSCAPS_OFFSCREENPLAIN, 8, 8, kTarget8888);
    IDirectDrawSurface7* palettized =
        MakeSurface(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE, 8, 8, kTextureP8);
    // A non-null start value lets the null check below prove that a refused CreateDevice clears
    // the caller's pointer, rather than leaving it as it was.
    IDirect3DDevice7* device = reinterpret_cast<IDirect3DDevice7*>(1);
    EXPECT_EQ(mD3D->CreateDevice(IID_IDirect3DHALDevice, plain, &device), DDERR_INVALIDCAPS);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(mD3D->CreateDevice(IID_IDirect3DHALDevice, palettized, &device),
              DDERR_INVALIDPIXELFORMAT);
    // The target itself is suitable here, so the error can only come from the identifier, which
    // names an interface and not a device class.
    EXPECT_EQ(mD3D->CreateDevice(IID_IDirectDraw7, mTarget, &device), D3DERR_INVALID_DEVICE);
    for (const Layout& layout : {kTarget8888, kTarget565, kTarget555, kTarget888})
    {
        MakeDevice(layout);
        ASSERT_NE(mDevice, nullptr) << layout.bits;
    }
    // The device keeps its target and the 3D object alive.
    mTarget->Release();
    // The reference held through this member has just been given up. Clearing it keeps later code
    // from using or releasing it again, while the device still holds its own.
    mTarget = nullptr;
    mD3D->Release();
    mD3D = nullptr;
    // Clearing writes into the target, so this succeeds only if the device's own references have
    // kept the surface usable.
    EXPECT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF112233, 1.0f, 0), D3D_OK);
    plain->Release();
    palettized->Release();
}

TEST_F(Direct3DDeviceTest, CapsAndTextureFormatsComeFromTheHooks)
{
    MakeDevice();
    // The enumeration takes a plain function pointer, so the inner lambda may not capture
    // anything. The vector travels through the context argument instead, and returning
    // D3DENUMRET_OK asks for the next format.
    auto formats = [&]
    {
        std::vector<DDPIXELFORMAT> found;
        EXPECT_EQ(mDevice->EnumTextureFormats(
                      [](LPDDPIXELFORMAT format, LPVOID context)
                      {
                          static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
                          return D3DENUMRET_OK;
                      },
                      &found),
                  D3D_OK);
        return found;
    };
    const std::vector<DDPIXELFORMAT> own = formats();
    // The order of the formats is part of the check: 32-bit with 8 bits of alpha, 16-bit with 4
    // bits of alpha, 565, then palettized. A device that listed the same four in another order
    // would fail.
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own[0].dwRGBAlphaBitMask, 0xFF000000u);
    EXPECT_EQ(own[1].dwRGBAlphaBitMask, 0xF000u);
    EXPECT_EQ(own[2].dwRBitMask, 0xF800u);
    EXPECT_EQ(own[3].dwFlags, DDPF_RGB | DDPF_PALETTEINDEXED8);

    D3DDEVICEDESC7 caps = {};
    ASSERT_EQ(mDevice->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dwMaxTextureWidth, 2048u);
    EXPECT_TRUE(caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);

    // The hooks change after the device was made, and the same device must then report the new
    // values. Limits are therefore looked up at each call, not fixed at creation.
    Direct3DHooks hooks;
    hooks.maxTextureWidth = 256;
    hooks.maxTextureHeight = 128;
    hooks.maxTextureAspectRatio = 4;
    hooks.alphaPalette = false;
    hooks.textureFormats = {FormatOf(kTexture4444)};
    SetDirect3DHooks(hooks);
    ASSERT_EQ(mDevice->GetCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.dwMaxTextureWidth, 256u);
    EXPECT_EQ(caps.dwMaxTextureHeight, 128u);
    EXPECT_EQ(caps.dwMaxTextureAspectRatio, 4u);
    EXPECT_FALSE(caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE);
    ASSERT_EQ(formats().size(), 1u);

    // Textures the device does not offer, or beyond its limits, are refused.
    IDirectDrawSurface7* wide = MakeTexture(kTexture4444, 512, 8, {});
    // Each texture tests one bound against the hooks above. 512 is wider than 256; 64 by 8 has a
    // ratio of 8, over the limit of 4; 32 by 8 has a ratio of exactly 4 and is still accepted.
    // Creating the surfaces succeeds in all cases, as the limits apply only when a texture is set.
    IDirectDrawSurface7* stretched = MakeTexture(kTexture4444, 64, 8, {});
    IDirectDrawSurface7* unlisted = MakeTexture(kTexture8888, 8, 8, {});
    IDirectDrawSurface7* fits = MakeTexture(kTexture4444, 32, 8, {});
    EXPECT_EQ(mDevice->SetTexture(0, wide), D3DERR_TEXTURE_BADSIZE);
    EXPECT_EQ(mDevice->SetTexture(0, stretched), D3DERR_TEXTURE_BADSIZE);
    EXPECT_EQ(mDevice->SetTexture(0, unlisted), D3DERR_TEXTURE_NO_SUPPORT);
    EXPECT_EQ(mDevice->SetTexture(0, fits), D3D_OK);
    // The texture is one that was just accepted, so the refusal is about the stage number: stages
    // 0 and 1 are used in these tests, and 2 is out of range.
    EXPECT_EQ(mDevice->SetTexture(2, fits), DDERR_INVALIDPARAMS);
    EXPECT_EQ(mDevice->SetTexture(0, mTarget), DDERR_INVALIDCAPS);
    for (IDirectDrawSurface7* texture : {wide, stretched, unlisted, fits})
        texture->Release();
}

TEST_F(Direct3DDeviceTest, EveryCheckedCallCanBeMadeToFail)
{
    MakeDevice();
    const HRESULT failure = D3DERR_INVALIDCURRENTVIEWPORT;
    // The hook below captures this set by reference, so it is installed once and the loop steers
    // it by changing the set's contents. The set has to outlive the calls that consult the hook.
    std::set<Direct3DCall> failing;
    Direct3DHooks hooks;
    hooks.callResult = [&](Direct3DCall call) { return failing.count(call) ? failure : D3D_OK; };
    SetDirect3DHooks(hooks);
    D3DVIEWPORT7 viewport = {0, 0, 4, 4, 0, 1};
    D3DDEVICEDESC7 caps;
    D3DTLVERTEX strip[3] = {Vertex(0, 0), Vertex(4, 0), Vertex(0, 4)};
    IDirect3DDevice7* device = nullptr;
    IDirect3D7* d3d = nullptr;
    // The order of the entries matters, because each successful run leaves its effect for the
    // next. BeginScene must come before DrawPrimitive and EndScene after it, or the second run of
    // those entries would report a scene error instead of D3D_OK.
    const std::pair<Direct3DCall, std::function<HRESULT()>> calls[] = {
        {Direct3DCall::QueryInterface,
         [&] { return mDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)); }},
        {Direct3DCall::CreateDevice,
         [&] { return mD3D->CreateDevice(IID_IDirect3DHALDevice, mTarget, &device); }},
        {Direct3DCall::GetCaps, [&] { return mDevice->GetCaps(&caps); }},
        {Direct3DCall::EnumTextureFormats,
         [&] {
             return mDevice->EnumTextureFormats([](LPDDPIXELFORMAT, LPVOID) { return 1; }, nullptr);
         }},
        {Direct3DCall::SetViewport, [&] { return mDevice->SetViewport(&viewport); }},
        {Direct3DCall::Clear,
         [&] { return mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }},
        {Direct3DCall::SetRenderTarget, [&] { return mDevice->SetRenderTarget(mTarget, 0); }},
        {Direct3DCall::BeginScene, [&] { return mDevice->BeginScene(); }},
        {Direct3DCall::SetRenderState,
         [&] { return mDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE); }},
        {Direct3DCall::SetTextureStageState,
         [&] { return mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR); }},
        {Direct3DCall::SetTexture, [&] { return mDevice->SetTexture(0, nullptr); }},
        {Direct3DCall::DrawPrimitive,
         [&] { return mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, strip, 3, 0); }},
        {Direct3DCall::EndScene, [&] { return mDevice->EndScene(); }},
    };
    for (const auto& [call, run] : calls)
    {
        // Each call runs twice, first failing and then succeeding. This also shows that a forced
        // failure has no effect: had the failed BeginScene opened the scene, its second run would
        // return D3DERR_SCENE_IN_SCENE, and a failed EndScene that closed it would break the
        // repeat in the same way.
        failing = {call};
        EXPECT_EQ(run(), failure) << static_cast<int>(call);
        failing.clear();
        EXPECT_EQ(run(), D3D_OK) << static_cast<int>(call);
    }
    // Both pointers were filled by the succeeding runs of CreateDevice and QueryInterface, so the
    // test owns these two references.
    Release(device);
    Release(d3d);
}

TEST_F(Direct3DDeviceTest, StatesAndScenesFollowTheInterfaceRules)
{
    MakeDevice();
    D3DTLVERTEX strip[3] = {Vertex(0, 0), Vertex(4, 0), Vertex(0, 4)};
    EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, strip, 3, 0),
              D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(mDevice->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(mDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(mDevice->BeginScene(), D3DERR_SCENE_IN_SCENE);
    // From here each draw spoils one argument of an otherwise valid call, so that each error code
    // has a single cause. The refused second BeginScene has left the scene open, otherwise these
    // would report D3DERR_SCENE_NOT_IN_SCENE.
    EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0x112, strip, 3, 0),
              D3DERR_INVALIDVERTEXFORMAT);
    EXPECT_EQ(
        mDevice->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), D3DFVF_TLVERTEX, strip, 3, 0),
        D3DERR_INVALIDPRIMITIVETYPE);
    EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, nullptr, 3, 0),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(mDevice->EndScene(), D3D_OK);

    // States that would change the picture are taken only with values the device draws.
    EXPECT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_DESTCOLOR),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE), DDERR_INVALIDPARAMS);
    EXPECT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_DITHERENABLE, TRUE), D3D_OK);
    // Depth testing can be switched on although the target has no depth buffer, whereas clearing
    // that missing buffer is an error, as checked below.
    EXPECT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE), D3D_OK);
    EXPECT_EQ(mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(mDevice->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP), D3D_OK);
    // D3DTSS_ADDRESS sets the mode for both directions at once, so reading back only the V
    // direction shows that it was spread. The start value 0 is no address mode, which rules out an
    // untouched result.
    DWORD value = 0;
    ASSERT_EQ(mDevice->GetTextureStageState(1, D3DTSS_ADDRESSV, &value), D3D_OK);
    EXPECT_EQ(value, D3DTADDRESS_CLAMP);
    // No depth buffer to clear; viewports stay inside the target.
    EXPECT_EQ(mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_ZBUFFER_NOTPRESENT);
    // This viewport starts at 8 and is 16 wide, so it would end at 24, past the target's edge,
    // although its corner lies inside.
    D3DVIEWPORT7 outside = {8, 8, 16, 16, 0, 1};
    EXPECT_EQ(mDevice->SetViewport(&outside), DDERR_INVALIDPARAMS);
    // A locked target cannot be drawn on.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(mTarget->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // A scene may be opened while the target is locked; it is the draw that reports the busy
    // surface.
    ASSERT_EQ(mDevice->BeginScene(), D3D_OK);
    EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, strip, 3, 0),
              DDERR_SURFACEBUSY);
    mDevice->EndScene();
    mTarget->Unlock(nullptr);
}

TEST_F(Direct3DDeviceTest, PixelCentresOnTopAndLeftEdgesAreDrawnOnce)
{
    // The square spans 2 to 6, and its corners lie exactly on pixel centres. Left and top edges
    // belong to it and right and bottom ones do not, so columns and rows 2 to 5 are covered and 6
    // is not.
    MakeDevice();
    // Counts coverage: every covered pixel gains 1 in blue.
    SetBlend(true, D3DBLEND_ONE, D3DBLEND_ONE);
    const D3DCOLOR one = 0xFF000001;
    // Two triangles of a square whose corners are pixel centres, then a fan
    // and a list over the same square.
    ASSERT_EQ(Draw(D3DPT_TRIANGLESTRIP,
                   {Vertex(2, 2, one), Vertex(2, 6, one), Vertex(6, 2, one), Vertex(6, 6, one)}),
              D3D_OK);
    // The fan splits the square along the other diagonal than the strip and the list do, and it
    // winds the other way from the strip's first triangle. The count comes out only if culling
    // leaves both windings alone.
    ASSERT_EQ(Draw(D3DPT_TRIANGLEFAN,
                   {Vertex(2, 2, one), Vertex(6, 2, one), Vertex(6, 6, one), Vertex(2, 6, one)}),
              D3D_OK);
    ASSERT_EQ(Draw(D3DPT_TRIANGLELIST, {Vertex(2, 2, one), Vertex(6, 2, one), Vertex(2, 6, one),
                                        Vertex(6, 2, one), Vertex(6, 6, one), Vertex(2, 6, one)}),
              D3D_OK);
    // Three draws each add 1, so a covered pixel reads 3. A pixel on the shared diagonal that both
    // triangles claimed would read more, and one that neither claimed would read less. The loop
    // runs past the square to catch spill on all sides.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(Pixel(x, y), (x >= 2 && x < 6 && y >= 2 && y < 6) ? 3u : 0u)
                << x << ", " << y;
}

TEST_F(Direct3DDeviceTest, CullingFollowsTheWindingOnScreen)
{
    MakeDevice();
    struct Case
    {
        DWORD mode;
        bool clockwiseDrawn;
        bool counterDrawn;
    };
    const Case cases[] = {
        {D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, c.mode), D3D_OK);
        // The device is kept across the cases, so the last mode's triangles have to be wiped
        // before they could be mistaken for this one's.
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        // Right then down: clockwise as the screen shows it.
        Draw(D3DPT_TRIANGLELIST,
             {Vertex(0, 0, 0xFFFF0000), Vertex(8, 0, 0xFFFF0000), Vertex(0, 8, 0xFFFF0000)});
        // Down then right, which is counter-clockwise on screen. It lies in its own square, so the
        // two triangles are read at separate pixels and cannot hide each other.
        Draw(D3DPT_TRIANGLELIST,
             {Vertex(8, 8, 0xFF00FF00), Vertex(8, 16, 0xFF00FF00), Vertex(16, 8, 0xFF00FF00)});
        EXPECT_EQ(Pixel(1, 1), c.clockwiseDrawn ? 0xFF0000u : 0u) << c.mode;
        EXPECT_EQ(Pixel(9, 9), c.counterDrawn ? 0x00FF00u : 0u) << c.mode;
    }
}

TEST_F(Direct3DDeviceTest, PrimitivesAreClippedToTheViewport)
{
    MakeDevice(kTarget8888, 16, 16);
    // Reaching far outside the target on every side.
    ASSERT_EQ(
        Draw(D3DPT_TRIANGLELIST, {Vertex(-1e6f, -1e6f, 0xFF0000FF), Vertex(1e6f, -1e6f, 0xFF0000FF),
                                  Vertex(0, 1e6f, 0xFF0000FF)}),
        D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0xFFu);
    EXPECT_EQ(Pixel(15, 15), 0xFFu);
    D3DVIEWPORT7 viewport = {4, 4, 8, 8, 0, 1};
    ASSERT_EQ(mDevice->SetViewport(&viewport), D3D_OK);
    // With no rectangles given, the clear is confined to the viewport, so the blue of the first
    // draw survives around it and marks any later spill.
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawQuad(-4, -4, 40, 40, 0xFFFF0000);
    ASSERT_EQ(Draw(D3DPT_LINESTRIP, {Vertex(-10, 5, 0xFF00FF00), Vertex(30, 5, 0xFF00FF00)}),
              D3D_OK);
    // The first point lies outside and is dropped without ending the list, since the second must
    // still appear at (6, 10).
    ASSERT_EQ(Draw(D3DPT_POINTLIST, {Vertex(100, 100), Vertex(6, 10, 0xFF0000FF)}), D3D_OK);
    for (int32_t y = 0; y < 16; ++y)
    {
        for (int32_t x = 0; x < 16; ++x)
        {
            uint32_t expected = 0xFFu; // left from the first draw outside the viewport
            if (x >= 4 && x < 12 && y >= 4 && y < 12)
                expected = y == 5 ? 0x00FF00u : (x == 6 && y == 10 ? 0x0000FFu : 0xFF0000u);
            EXPECT_EQ(Pixel(x, y), expected) << x << ", " << y;
        }
    }
    // Points and lines outside the target draw nothing: no fault either.
    ASSERT_EQ(Draw(D3DPT_LINELIST, {Vertex(-1e30f, 3), Vertex(1e30f, 3)}), D3D_OK);
}

TEST_F(Direct3DDeviceTest, LinesDrawOnePixelPerStepUpToTheirEnd)
{
    MakeDevice();
    // The short last step draws the end point, as the renderer's lines do.
    ASSERT_EQ(Draw(D3DPT_LINESTRIP, {Vertex(2, 3), Vertex(9, 3), Vertex(9.5f, 3.5f)}), D3D_OK);
    // Drawn upwards, so the start at row 12 is included and the end at row 6 is left out: rows 12
    // down to 7.
    ASSERT_EQ(Draw(D3DPT_LINESTRIP, {Vertex(4, 12), Vertex(4, 6)}), D3D_OK);
    // The diagonal moves one pixel in both directions at each step, giving (10, 10) to (13, 13).
    ASSERT_EQ(Draw(D3DPT_LINELIST, {Vertex(10, 10), Vertex(14, 14)}), D3D_OK);
    for (int32_t y = 0; y < 16; ++y)
    {
        for (int32_t x = 0; x < 16; ++x)
        {
            const bool drawn = (y == 3 && x >= 2 && x <= 9) || (x == 4 && y > 6 && y <= 12) ||
                               (x == y && x >= 10 && x < 14);
            EXPECT_EQ(Pixel(x, y), drawn ? 0xFFFFFFu : 0u) << x << ", " << y;
        }
    }
}

TEST_F(Direct3DDeviceTest, TextureLayoutsReadAsWidenedColours)
{
    struct Case
    {
        Layout layout;
        uint32_t raw;
        uint32_t drawn; // over black with SRCALPHA / INVSRCALPHA
    };
    // Narrow channels are widened by repeating their bits: in 0xF1F3 alpha F is opaque and 1, F, 3
    // become 11, FF, 33. Half alpha 0x80 over black halves the colour, so FF gives 80 and palette
    // entry 2 gives 0x80 * 0x80 / 255, about 0x40. A 565 texel has no alpha and counts as opaque.
    const Case cases[] = {
        {kTexture8888, 0xFF123456, 0x123456},
        {kTexture8888, 0x80FF0000, 0x800000},
        {kTexture4444, 0xF1F3, 0x11FF33},
        {kTexture565, 0xF81F, 0xFF00FF},
        {kTextureP8, 2, 0x404040},
        {kTextureP8, 3, 0},
    };
    for (const Case& c : cases)
    {
        MakeDevice();
        SetBlend(true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        IDirectDrawSurface7* texture = MakeTexture(c.layout, 1, 1, {c.raw});
        IDirectDrawPalette* palette = nullptr;
        if (c.layout.bits == 8)
        {
            PALETTEENTRY entries[256] = {};
            // With DDPCAPS_ALPHA the fourth byte of an entry is its alpha. Entry 3 is white but
            // fully transparent, so it must leave the black target unchanged.
            entries[2] = {0x80, 0x80, 0x80, 0x80};
            entries[3] = {0xFF, 0xFF, 0xFF, 0x00};
            ASSERT_EQ(mDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries,
                                           &palette, nullptr),
                      DD_OK);
            texture->SetPalette(palette);
        }
        ASSERT_EQ(mDevice->SetTexture(0, texture), D3D_OK);
        ASSERT_EQ(DrawQuad(0, 0, 2, 2), D3D_OK);
        EXPECT_EQ(Pixel(1, 1), c.drawn) << std::hex << c.raw;
        Release(palette);
        texture->Release();
    }
}

TEST_F(Direct3DDeviceTest, BlendsWithEachFactorPairIntoEachTargetLayout)
{
    struct Case
    {
        bool enable;
        DWORD source;
        DWORD dest;
        uint32_t expected; // over 0x204060, drawing 0x80C08040
    };
    // Worked for red, with source 0xC0, target 0x20 and alpha 0x80, about one half: SRCALPHA with
    // INVSRCALPHA gives 96 + 16 = 0x70, SRCALPHA with ONE gives 96 + 32 = 0x80, and ZERO with
    // SRCALPHA gives 0x10. With blending disabled the factors are ignored and the source is stored
    // as it is.
    const Case cases[] = {
        {false, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xC08040},
        {true, D3DBLEND_ONE, D3DBLEND_ZERO, 0xC08040},
        {true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x706050},
        {true, D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0x808080},
        {true, D3DBLEND_ONE, D3DBLEND_ONE, 0xE0C0A0},
        {true, D3DBLEND_ZERO, D3DBLEND_SRCALPHA, 0x102030},
    };
    for (const Case& c : cases)
    {
        const uint32_t expected = c.expected;
        // 24-bit rows of 3-byte pixels, an odd width so that rows are padded.
        for (const Layout& layout : {kTarget8888, kTarget888})
        {
            MakeDevice(layout, 5, 5);
            mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x204060, 1.0f, 0);
            SetBlend(c.enable, c.source, c.dest);
            // Without a texture the vertex colour's alpha counts through the stage.
            mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            ASSERT_EQ(DrawQuad(0, 0, 4, 4, 0x80C08040), D3D_OK);
            EXPECT_EQ(Pixel(1, 1), expected) << c.source << "/" << c.dest << " " << layout.bits;
            EXPECT_EQ(Pixel(3, 3), expected) << c.source << "/" << c.dest << " " << layout.bits;
            // The quad covers columns and rows 0 to 3, so the fifth column and row must keep the
            // clear colour. A wrong pixel size or row pitch would show here.
            EXPECT_EQ(Pixel(4, 3), 0x204060u) << layout.bits;
            EXPECT_EQ(Pixel(3, 4), 0x204060u) << layout.bits;
        }

        // The same through a 565 target: channels widened, then cut to their top bits.
        MakeDevice(kTarget565);
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x204060, 1.0f, 0);
        SetBlend(c.enable, c.source, c.dest);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        ASSERT_EQ(DrawQuad(0, 0, 4, 4, 0x80C08040), D3D_OK);
        const uint32_t p = Pixel(1, 1);
        // Each channel is shifted back to 8 bits with its low bits left at zero. Red and blue can
        // lose up to 7 that way and green up to 3, hence the tolerances of 8 and 4.
        const uint32_t red = (p >> 11) << 3;
        const uint32_t green = ((p >> 5) & 0x3F) << 2;
        const uint32_t blue = (p & 0x1F) << 3;
        EXPECT_NEAR(red, expected >> 16, 8.0) << c.source << "/" << c.dest;
        EXPECT_NEAR(green, (expected >> 8) & 0xFF, 4.0) << c.source << "/" << c.dest;
        EXPECT_NEAR(blue, expected & 0xFF, 8.0) << c.source << "/" << c.dest;
    }
}

} // namespace
} // namespace Platform::Testing
