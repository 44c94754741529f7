/*
 * Sets up and tears down a Direct3D 7 hardware device on a display's draw surface and manages the
 * scene state that drawing depends on. Init has to succeed before a scene can open: it obtains the
 * interfaces, reads the texture limits and sets the viewport. PrepareScene and PrepareDualScene
 * both go through OpenScene, which begins a scene once and returns early while it stays open. The
 * texture limits, the filter flag and the error text are static, so all instances share them.
 */
#include "framework/display/D3DInterface.h"

#include "framework/app/VelaAppBase.h"
#include "framework/debug/DirectXErrors.h"
#include "framework/display/DDInterface.h"
#include "framework/display/TextureData.h"
#include "framework/display/TexturePixelFormat.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/d3d/Direct3DInterfaces.h"
#include "platform/window/WindowApi.h"

#include <algorithm>

namespace Vela
{

int32_t D3DInterface::sMinTextureWidth = 64;
int32_t D3DInterface::sMinTextureHeight = 64;
int32_t D3DInterface::sMaxTextureWidth = 64;
int32_t D3DInterface::sMaxTextureHeight = 64;
int32_t D3DInterface::sMaxTextureAspectRatio = 1;
uint32_t D3DInterface::sSupportedPixelFormats = 0;
bool D3DInterface::sLinearFilter = false;
bool D3DInterface::sRenderTargetFailed = false;
std::string D3DInterface::sErrorString;

namespace
{

constexpr int32_t kLimitWithoutCaps = 64;
constexpr int32_t kLargestTexture = 1024;
// Acts as no limit at all: sizes are held to 1 through 1024, so no ratio between them can exceed
// 1024.
constexpr int32_t kAnyAspectRatio = 65536;

} // namespace

uint32_t DiffuseColor(const Color& color)
{
    return color.ToInt();
}

// The limits are static, so constructing a renderer puts every instance back to 64 by 64 textures
// until Init reads the device.
D3DInterface::D3DInterface()
{
    sMinTextureWidth = kLimitWithoutCaps;
    sMinTextureHeight = kLimitWithoutCaps;
    sMaxTextureWidth = kLimitWithoutCaps;
    sMaxTextureHeight = kLimitWithoutCaps;
    sMaxTextureAspectRatio = 1;
}

D3DInterface::~D3DInterface()
{
    Cleanup();
    mImageSet.clear();
}

// Only a negative HRESULT is a failure; other non-zero codes pass as success. The text is stored
// even when the registry write is skipped.
bool D3DInterface::CheckDXError(HRESULT result, const std::string& tag)
{
    if (result >= 0)
        return false;
    const std::string text = tag + ": " + GetDirectXErrorString(result);
    // The same failure again in one frame is written once.
    if (gVelaApp && text != sErrorString)
        gVelaApp->RegistryWriteString("Test3D\\RuntimeError", text);
    sErrorString = text;
    return true;
}

// Stops at the first failure and returns false, leaving the interfaces already obtained in the
// members for Cleanup to release.
bool D3DInterface::Init(DDInterface* display)
{
    sErrorString.clear();
    mApp = display->mApp;
    mDD = display->mDD7;
    mHWnd = display->mHWnd;
    ReleaseInterface(mDDSDrawSurface);
    void* surface = nullptr;
    // A missing draw surface is turned into an error code, so it is reported the same way as a
    // failed query.
    if (CheckDXError(display->mDrawSurface
                         ? display->mDrawSurface->QueryInterface(IID_IDirectDrawSurface7, &surface)
                         : DDERR_INVALIDOBJECT,
                     "Query DrawSurface"))
        return false;
    mDDSDrawSurface = static_cast<IDirectDrawSurface7*>(surface);

    void* direct3D = nullptr;
    if (CheckDXError(mDD ? mDD->QueryInterface(IID_IDirect3D7, &direct3D)
                         : DDERR_NODIRECTDRAWSUPPORT,
                     "QueryInterface IID_IDirect3D7"))
        return false;
    mD3D = static_cast<IDirect3D7*>(direct3D);
    if (CheckDXError(mD3D->CreateDevice(IID_IDirect3DHALDevice, mDDSDrawSurface, &mD3DDevice),
                     "CreateDevice IID_IDirect3DHALDevice"))
        return false;

    D3DDEVICEDESC7 caps = {};
    if (CheckDXError(mD3DDevice->GetCaps(&caps), ""))
        return false;
    // A maximum width of zero is taken to mean that the driver reports no limits.
    if (caps.dwMaxTextureWidth == 0)
    {
        sMinTextureWidth = sMinTextureHeight = kLimitWithoutCaps;
        sMaxTextureWidth = sMaxTextureHeight = kLimitWithoutCaps;
        sMaxTextureAspectRatio = 1;
    }
    else
    {
        // Limits come from the driver as unsigned values; they are held to
        // what the renderer uses.
        auto held = [](DWORD value, int32_t low, int32_t high)
        { return static_cast<int32_t>(std::clamp<DWORD>(value, low, high)); };
        // Clamping happens while the value is still unsigned: 4096 becomes 1024, 0 becomes 1, and
        // 0xFFFFFFFF becomes 1024 instead of turning into -1.
        sMinTextureWidth = held(caps.dwMinTextureWidth, 1, kLargestTexture);
        sMinTextureHeight = held(caps.dwMinTextureHeight, 1, kLargestTexture);
        sMaxTextureWidth = held(caps.dwMaxTextureWidth, 1, kLargestTexture);
        sMaxTextureHeight = held(caps.dwMaxTextureHeight, 1, kLargestTexture);
        // Zero means the ratio is unrestricted; clamping it to 1 like the others would allow
        // square textures only.
        sMaxTextureAspectRatio = caps.dwMaxTextureAspectRatio == 0
                                     ? kAnyAspectRatio
                                     : held(caps.dwMaxTextureAspectRatio, 1, kAnyAspectRatio);
    }
    sLinearFilter = false;

    sSupportedPixelFormats = 0;
    mD3DDevice->EnumTextureFormats(&CollectTexturePixelFormat, &sSupportedPixelFormats);
    // Palette entries carry alpha in their flags byte, so the palette format is dropped when the
    // device cannot take alpha from a palette.
    if (!(caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE))
        sSupportedPixelFormats &= ~PixelFormat_Palette8;

    RECT client = {0, 0, 0, 0};
    GetClientRect(mHWnd, &client);
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(mHWnd, &topLeft);
    ClientToScreen(mHWnd, &bottomRight);
    // Only the size comes from the screen corners. The origin stays at 0, 0 because drawing
    // coordinates are relative to the draw surface.
    mD3DViewport = {};
    mD3DViewport.dwWidth = static_cast<DWORD>(bottomRight.x - topLeft.x);
    mD3DViewport.dwHeight = static_cast<DWORD>(bottomRight.y - topLeft.y);
    mD3DViewport.dvMinZ = 0.0f;
    mD3DViewport.dvMaxZ = 1.0f;
    mD3DDevice->SetViewport(&mD3DViewport);

    mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    return true;
}

// The scene must end while the device still exists, and the texture records go before the device.
// They are deleted here directly because RemoveImageTexture erases from mImageSet, which would
// invalidate the iterator of this loop. The loop dereferences each pointer, so an image must leave
// the set before it is destroyed.
void D3DInterface::Cleanup()
{
    EndSceneIfActive();
    for (MemoryImage* image : mImageSet)
    {
        delete image->mTextureData;
        image->mTextureData = nullptr;
    }
    mImageSet.clear();
    ReleaseInterface(mD3DDevice);
    ReleaseInterface(mD3D);
    ReleaseInterface(mDDSDrawSurface);
}

// With a scene already open this returns true before touching any state, so the states below are
// set once per scene.
bool D3DInterface::OpenScene(bool dual)
{
    if (mApp && mApp->mMinimized)
        return false;
    if (mSceneBegun)
        return true;
    if (!mD3DDevice)
        return false;
    if (FAILED(mD3DDevice->SetRenderTarget(mDDSDrawSurface, 0)))
    {
        // This failure is kept in its own flag and leaves the error text unchanged.
        sRenderTargetFailed = true;
        return false;
    }
    sRenderTargetFailed = false;
    mD3DDevice->BeginScene();
    mD3DDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    mD3DDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    mD3DDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    mD3DDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
    mD3DDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    mD3DDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    mD3DDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    if (dual)
    {
        mD3DDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        mD3DDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        mD3DDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        mD3DDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        mD3DDevice->SetTextureStageState(1, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        mD3DDevice->SetTextureStageState(1, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    }
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DITHERENABLE, FALSE);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, FALSE);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    mSceneBegun = true;
    // Matches the point filters set above. A stale true would make SetTextureFilter skip a needed
    // switch to linear.
    sLinearFilter = false;
    return true;
}

bool D3DInterface::PrepareScene()
{
    return OpenScene(false);
}

bool D3DInterface::PrepareDualScene()
{
    return OpenScene(true);
}

void D3DInterface::EndSceneIfActive()
{
    // The last-error text stays for the display's next present to see.
    if (!mSceneBegun)
        return;
    if (mD3DDevice)
        mD3DDevice->EndScene();
    mSceneBegun = false;
}

// Any non-zero mode is additive. With a source of 200 at half alpha over 100, mode 0 gives about
// 100 + 50 = 150, and additive gives 100 + 100 = 200.
void D3DInterface::SetDrawMode(int32_t drawMode)
{
    mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND,
                               drawMode != 0 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

void D3DInterface::SetTextureFilter(bool linear)
{
    if (linear == sLinearFilter)
        return;
    const char* tag = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    // For minifying and magnifying, 1 is point and 2 is linear; for the mip filter the same
    // numbers mean none and point.
    const DWORD filter = linear ? 2 : 1;
    CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_MINFILTER, filter), tag);
    CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, filter), tag);
    CheckDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, filter), tag);
    sLinearFilter = linear;
}

} // namespace Vela
