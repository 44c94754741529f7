/*
 * Brings the display up for a window, or again after a mode change, in an order where each step
 * uses what the earlier ones made. It creates the DirectDraw objects, settles 2D or 3D, makes the
 * primary, secondary and draw surfaces, reads refresh rate and pixel format, and lastly wraps a
 * surface in the screen image and starts the 3D renderer. All new surfaces go through
 * CreateSurface, which hides the two DirectDraw generations and checks the colour depth. The first
 * failure ends Init with its result code and leaves mInitialized false; the next Cleanup releases
 * whatever had been made.
 */
#include "framework/display/DDInterface.h"

#include "framework/app/VelaAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DirectDrawEntryPoints.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/PixelKernels.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/window/ChangeScan.h"

#include <cstring>

namespace Vela
{

namespace
{

// The flags tell DirectDraw which fields are filled in. A caller that needs more than size and
// caps has to add the matching flag.
DDSURFACEDESC2 OffscreenDesc(int32_t width, int32_t height, DWORD caps)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

// The older description for the older interface: the same fields up to the
// first caps word, with empty colour keys.
DDSURFACEDESC OlderDesc(const DDSURFACEDESC2& desc)
{
    DDSURFACEDESC old = {};
    old.dwSize = sizeof(old);
    old.dwFlags = desc.dwFlags;
    old.dwHeight = desc.dwHeight;
    old.dwWidth = desc.dwWidth;
    old.lPitch = desc.lPitch;
    old.dwBackBufferCount = desc.dwBackBufferCount;
    old.dwMipMapCount = desc.dwMipMapCount;
    old.dwAlphaBitDepth = desc.dwAlphaBitDepth;
    old.dwReserved = desc.dwReserved;
    old.lpSurface = desc.lpSurface;
    old.ddpfPixelFormat = desc.ddpfPixelFormat;
    old.ddsCaps.dwCaps = desc.ddsCaps.dwCaps;
    return old;
}

// Bits per pixel of a surface, 0 when it cannot be read.
int32_t DepthOf(IDirectDrawSurface* surface, DDSURFACEDESC* desc)
{
    // GetSurfaceDesc needs dwSize set beforehand. The filled description stays with the caller,
    // which can take the channel masks from it.
    std::memset(desc, 0, sizeof(*desc));
    desc->dwSize = sizeof(*desc);
    desc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    if (!surface || FAILED(surface->GetSurfaceDesc(desc)))
        return 0;
    return static_cast<int32_t>(desc->ddpfPixelFormat.dwRGBBitCount);
}

// Memory the processor draws into directly: the 2D draw surface and both cursor save areas.
constexpr DWORD kSystemOffscreen = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

} // namespace

void DDInterface::TestAndChoose3D(HWND window)
{
    // The test runs once in the life of the display; without it the 3D
    // choice stays the application's.
    if (mD3DTester || !(mApp->mAutoEnable3D || mApp->mTest3D))
        return;
    mD3DTester = new D3DTester();
    // The limits have to be in place before Run, whose verdict is read from mFailureReason and
    // mWarning.
    mD3DTester->SetVideoMemoryLimits(static_cast<DWORD>(mApp->mMinVidMemory3D),
                                     static_cast<DWORD>(mApp->mRecommendedVidMemory3D));
    mD3DTester->Run(window, mDD7);
    const bool failed = !mD3DTester->mFailureReason.empty();
    const bool warned = !mD3DTester->mWarning.empty();
    // A pass without failure or warning switches 3D on, but only when the application lets the
    // test decide.
    if (mApp->mAutoEnable3D && !failed && !warned)
        mIs3D = true;
    // A failure always switches 3D off. A warning does so only when the results have changed; with
    // unchanged results, a warned card keeps the choice already in mIs3D.
    if (failed || (mD3DTester->mResultsChanged && warned))
        mIs3D = false;
    if (mD3DTester->mResultsChanged)
        mApp->SelfTestRanHook();
}

int32_t DDInterface::Init(HWND window, bool isWindowed)
{
    CritSectGuard guard(mCritSect);
    mInitialized = false;
    // Surfaces and DirectDraw objects of the previous mode must be gone before new ones are stored
    // in the same members.
    Cleanup();
    // Cleanup has just removed the screen image, so the page records get the size 0 x 0. The first
    // full-screen copy sees that this differs from the new image and starts them afresh.
    ForgetPages();
    // The present finds what changed with the fastest comparison of the blits' kernels.
    Platform::SetChangeScan(&FastPixelKernels().mChangeScan);

    HRESULT createResult = DD_OK;
    if (DirectDrawEntryPoints::sDirectDrawCreateEx)
    {
        void* directDraw7 = nullptr;
        const HRESULT result = DirectDrawEntryPoints::sDirectDrawCreateEx(
            nullptr, &directDraw7, IID_IDirectDraw7, nullptr);
        if (CheckDDError(result, "DirectDrawCreateEx"))
            return RESULT_DD_CREATE_FAIL;
        mDD7 = static_cast<IDirectDraw7*>(directDraw7);
        void* directDraw = nullptr;
        // Both members now refer to one DirectDraw object. Surfaces are created through mDD7,
        // while cooperation, display mode, clippers and scan lines go through mDD.
        if (CheckDDError(mDD7->QueryInterface(IID_IDirectDraw, &directDraw),
                         "QueryrInterface IID_IDirectDraw"))
            return RESULT_DD_CREATE_FAIL;
        mDD = static_cast<IDirectDraw*>(directDraw);
    }
    else if (DirectDrawEntryPoints::sDirectDrawCreate)
    {
        createResult = DirectDrawEntryPoints::sDirectDrawCreate(nullptr, &mDD, nullptr);
    }
    else
    {
        createResult = DDERR_NODIRECTDRAWSUPPORT;
    }

    // This comes before any surface is made, because the caps of the primary and the draw surface
    // depend on mIs3D.
    TestAndChoose3D(window);

    mHWnd = window;
    mIsWindowed = isWindowed;
    mWidth = mApp->mWidth;
    mHeight = mApp->mHeight;
    mFullscreenBits = mApp->mFullScreenBits;
    mHasOldCursorArea = false;
    // A failure of the older creation call, or the lack of both entry points, is reported here,
    // once the window and the sizes have been stored.
    if (CheckDDError(createResult, "DirectDrawCreate"))
        return RESULT_DD_CREATE_FAIL;

    const int32_t surfaces = isWindowed ? InitWindowed() : InitFullScreen();
    if (surfaces != RESULT_OK)
        return surfaces;
    // Read after the surfaces, since full screen has only now switched the monitor to its new
    // mode.
    ReadRefreshRate();
    const int32_t cursorAreas = MakeCursorAreas();
    if (cursorAreas != RESULT_OK)
        return cursorAreas;
    const int32_t format = ReadPixelFormat();
    if (format != RESULT_OK)
        return format;
    // The screen image needs the finished draw surface. The video-memory choice made before this
    // Init is carried over.
    RebuildScreenImage(mVideoOnlyDraw);
    // The renderer is given this display, so it starts only when surfaces, pixel format and screen
    // image are ready.
    if (mIs3D && !mD3DInterface->Init(this))
    {
        mErrorString = "3D init error: " + D3DInterface::sErrorString;
        return RESULT_3D_FAIL;
    }

    ++mInitCount;
    // Set last, because Redraw refuses to present until it is true.
    mInitialized = true;
    return RESULT_OK;
}

DWORD DDInterface::DrawSurfaceCaps() const
{
    // The software kernels write system memory; the 3D device renders into video memory.
    return mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE
                 : kSystemOffscreen;
}

int32_t DDInterface::InitWindowed()
{
    mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    HRESULT result = CreateSurface(&desc, &mPrimarySurface);
    // CreateSurface returns this code when the primary is neither 16 nor 32 bits deep. A 24-bit
    // desktop therefore ends as RESULT_INVALID_COLORDEPTH rather than as a general surface
    // failure.
    if (CheckDDError(result, "CreateSurface Windowed Primary"))
        return result == DDERR_INVALIDPIXELFORMAT ? RESULT_INVALID_COLORDEPTH : RESULT_SURFACE_FAIL;

    desc = OffscreenDesc(mWidth, mHeight, DrawSurfaceCaps());
    if (CheckDDError(CreateSurface(&desc, &mDrawSurface), "CreateSurface Windowed DrawSurface"))
        return RESULT_SURFACE_FAIL;

    IDirectDrawClipper* clipper = nullptr;
    if (CheckDDError(mDD->CreateClipper(0, &clipper, nullptr), "CreateClipper Windowed"))
        return RESULT_FAIL;
    AttachClipper(clipper);
    return RESULT_OK;
}

int32_t DDInterface::InitFullScreen()
{
    // Exclusive full-screen cooperation comes first, because the flipping primary made below
    // cannot be had without it.
    if (CheckDDError(mDD->SetCooperativeLevel(mHWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                     "SetCooperativeLevel FullScreen"))
        return RESULT_EXCLUSIVE_FAIL;
    if (CheckDDError(mDD->SetDisplayMode(static_cast<DWORD>(mWidth), static_cast<DWORD>(mHeight),
                                         static_cast<DWORD>(mFullscreenBits)),
                     "SetDisplayMode FullScreen"))
        return RESULT_DISPCHANGE_FAIL;

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | (mIs3D ? DDSCAPS_3DDEVICE : 0);
    // One back buffer gives two pages in all, which is why the present keeps exactly two page
    // records.
    desc.dwBackBufferCount = 1;
    if (CheckDDError(CreateSurface(&desc, &mPrimarySurface), "CreateSurface FullScreen Primary"))
        return RESULT_SURFACE_FAIL;

    DDSCAPS backBufferCaps = {DDSCAPS_BACKBUFFER};
    // The back buffer belongs to the primary's flipping chain and is fetched, not created. With
    // mSecondarySurface set here, RebuildScreenImage makes no surface of its own in full screen.
    if (CheckDDError(mPrimarySurface->GetAttachedSurface(&backBufferCaps, &mSecondarySurface),
                     "GetAttachedSurface"))
        return RESULT_SURFACE_FAIL;

    desc = OffscreenDesc(mWidth, mHeight, DrawSurfaceCaps());
    if (CheckDDError(CreateSurface(&desc, &mDrawSurface), "CreateSurface FullScreen DrawSurface"))
        return RESULT_SURFACE_FAIL;

    IDirectDrawClipper* clipper = nullptr;
    if (CheckDDError(mDD->CreateClipper(0, &clipper, nullptr), "CreateClipper FullScreen"))
        return RESULT_FAIL;
    AttachClipper(clipper);
    return RESULT_OK;
}

void DDInterface::AttachClipper(IDirectDrawClipper* clipper)
{
    // Bound to the window, the clipper keeps blits to the primary within the window's visible
    // area. If the binding fails, the primary is left without a clipper.
    if (SUCCEEDED(clipper->SetHWnd(0, mHWnd)))
        mPrimarySurface->SetClipper(clipper);
    // The primary keeps its own reference.
    clipper->Release();
}

void DDInterface::ReadRefreshRate()
{
    DWORD hertz = 0;
    const HRESULT result = mDD->GetMonitorFrequency(&hertz);
    // The rate is held between 60 and 100, and a reading outside that range is flagged to the
    // application. A reading of 59 gives 60 and 16 ms a frame, 75 gives 13 ms, and 144 gives 100
    // and 10 ms. The lower bound also keeps the division below from meeting a zero.
    if (FAILED(result) || hertz < 60)
    {
        mApp->mRefreshRateUnusable = true;
        mRefreshRate = 60;
    }
    else if (hertz > 100)
    {
        mApp->mRefreshRateUnusable = true;
        mRefreshRate = 100;
    }
    else
    {
        mRefreshRate = static_cast<int32_t>(hertz);
    }
    mMillisecondsPerFrame = 1000 / mRefreshRate;
}

int32_t DDInterface::MakeCursorAreas()
{
    struct Area
    {
        IDirectDrawSurface** mSurface;
        DDImage** mImage;
        const char* mTag;
    };
    // The entries point at the members themselves, so the loop fills in the display's own surfaces
    // and images.
    const Area areas[] = {{&mOldCursorArea, &mOldCursorAreaImage, "CreateSurface OldCursorArea"},
                          {&mNewCursorArea, &mNewCursorAreaImage, "CreateSurface NewCursorArea"}};
    for (const Area& area : areas)
    {
        DDSURFACEDESC2 desc = OffscreenDesc(mCursorWidth, mCursorHeight, kSystemOffscreen);
        if (CheckDDError(CreateSurface(&desc, area.mSurface), area.mTag))
            return RESULT_SURFACE_FAIL;
        *area.mImage = new DDImage(this);
        (*area.mImage)->SetSurface(*area.mSurface);
        (*area.mImage)->SetForcedAlphaFlags(false, false);
    }
    return RESULT_OK;
}

int32_t DDInterface::ReadPixelFormat()
{
    DDSURFACEDESC desc;
    const int32_t depth = DepthOf(mPrimarySurface, &desc);
    // The kernels draw only these two depths. An unreadable primary reports 0 and is refused here
    // as well.
    if (depth != 16 && depth != 32)
        return RESULT_INVALID_COLORDEPTH;
    SetPixelFormat(depth, desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask,
                   desc.ddpfPixelFormat.dwBBitMask);
    // The tables depend on the channel bit counts, so they follow every change of pixel format.
    RebuildSaturationTables();
    return RESULT_OK;
}

HRESULT DDInterface::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface** surface)
{
    CritSectGuard guard(mCritSect);
    *surface = nullptr;
    HRESULT result;
    if (mDD7)
    {
        // The newer interface hands out a newer surface type, while the rest of the display works
        // with the older one. The query takes its own reference, so the newer pointer can be
        // released whether or not the query succeeded.
        IDirectDrawSurface7* newer = nullptr;
        result = mDD7->CreateSurface(desc, &newer, nullptr);
        if (SUCCEEDED(result))
        {
            void* older = nullptr;
            result = newer->QueryInterface(IID_IDirectDrawSurface, &older);
            *surface = static_cast<IDirectDrawSurface*>(older);
            newer->Release();
        }
    }
    else if (mDD)
    {
        DDSURFACEDESC old = OlderDesc(*desc);
        result = mDD->CreateSurface(&old, surface, nullptr);
    }
    else
    {
        // Surfaces are made only on an initialised display.
        return DDERR_NOTINITIALIZED;
    }
    if (FAILED(result))
        return result;
    // Surfaces take the primary's format, which must be one the kernels draw.
    DDSURFACEDESC primary;
    // When the primary itself is being made, surface points at mPrimarySurface, so this reads the
    // surface just created. Refusing it then also sets mPrimarySurface back to null.
    const int32_t depth = DepthOf(mPrimarySurface, &primary);
    if (depth != 16 && depth != 32)
    {
        if (*surface)
            (*surface)->Release();
        *surface = nullptr;
        return DDERR_INVALIDPIXELFORMAT;
    }
    return result;
}

void DDInterface::RebuildScreenImage(bool inVideoMemory)
{
    CritSectGuard guard(mCritSect);
    mVideoOnlyDraw = inVideoMemory;
    // Full screen already has the back buffer here. A window gets its video-memory surface on the
    // first call and keeps it for later ones; if it cannot be made, drawing falls back to the draw
    // surface.
    if (!mSecondarySurface)
    {
        DDSURFACEDESC2 desc = OffscreenDesc(mWidth, mHeight, DDSCAPS_VIDEOMEMORY);
        if (FAILED(CreateSurface(&desc, &mSecondarySurface)))
            mVideoOnlyDraw = false;
    }
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->SetSurface(mVideoOnlyDraw ? mSecondarySurface : mDrawSurface);
    if (mVideoOnlyDraw)
    {
        mScreenImage->mVideoOnly = true;
        mScreenImage->mWantVideoMemory = true;
    }
    // Drawing into the screen never needs a memory copy of its pixels.
    mScreenImage->SetForcedAlphaFlags(false, false);
}

} // namespace Vela
