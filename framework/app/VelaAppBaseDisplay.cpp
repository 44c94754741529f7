/*
 * Creates the main window, attaches the display to it and moves between windowed and full screen,
 * with or without 3D. MakeWindow builds the window, initialises the display and, when that fails,
 * falls back by switching mode, which can lead into MakeWindow again. mForceWindowed and
 * mForceFullscreen remember which mode proved impossible and so end that cycle. PresentFrame runs
 * a similar initialisation when a redraw fails. Each path frees the images' native data before
 * Init and finishes a success with DisplayReady, which gives the widgets the new screen image.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoStream.h"
#include "framework/app/WindowPlacement.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <algorithm>

namespace Vela
{

namespace
{

constexpr DWORD kWindowedStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kRecoveryInterval = 1000;

} // namespace

// Replaces any existing window. A fallback that switches mode runs this method again from the
// inside, and that inner call completes the set-up, so the outer one returns straight after it.
void VelaAppBase::MakeWindow()
{
    HWND oldWindow = mHWnd;
    if (mHWnd)
    {
        // Leaving full screen gives the desktop its own mode back before a new
        // window is placed on its work area, as losing the exclusive window does.
        if (!mIsPhysWindowed && mDDInterface && mDDInterface->mDD)
            mDDInterface->mDD->RestoreDisplayMode();
        // Cleared first, so that messages sent during the destruction find no application pointer
        // on the old window.
        SetWindowLongPtrA(mHWnd, GWLP_USERDATA, 0);
        DestroyWindow(mHWnd);
        mHWnd = nullptr;
        // Widgets must not draw to the old screen image; DisplayReady supplies the next one.
        mWidgetManager->mImage = nullptr;
    }
    CreateMainWindow();
    SetWindowLongPtrA(mHWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // A close request queued for the replaced window still closes the application.
    for (MSG& message : mDeferredMessages)
    {
        if (oldWindow && message.hwnd == oldWindow && message.message == WM_CLOSE)
            message.hwnd = mHWnd;
    }

    if (!mDDInterface)
    {
        mDDInterface = new DDInterface(this);
        int32_t is3D = 0;
        // The stored choice is read only when the display object is first created; later windows
        // keep the current mIs3D.
        if (RegistryReadInteger("Is3D", &is3D))
        {
            if (mAutoEnable3D)
            {
                mAutoEnable3D = false;
                mTest3D = true;
            }
            if (is3D != 0)
                mTest3D = true;
            mDDInterface->mIs3D = is3D != 0;
        }
    }

    PreDisplayReinitHook();
    FreeAllImageNativeCaches();
    // Noted before Init, because afterwards a tester made by this call looks the same as an older
    // one, whose results were already dealt with.
    const bool tested = mDDInterface->mD3DTester != nullptr;
    const int32_t result = mDDInterface->Init(mHWnd, mIsPhysWindowed);
    CaptureRefreshRate();
    // A self-test that has just run afresh replaces the stored choice.
    if (!tested && mDDInterface->mD3DTester && mDDInterface->mD3DTester->mResultsChanged)
        RegistryDelete("Is3D");

    if (mIsPhysWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH)
    {
        if (mForceWindowed)
        {
            FatalErrorBox("Please set your desktop color depth to 16 bit.");
            ExitAfterDisplayRestore(1);
        }
        // Set before the switch, since SwitchScreenMode reads it. If full screen then fails too,
        // the check below finds it set and ends the run instead of returning to a window.
        mForceFullscreen = true;
        SwitchWindowedMode(false);
        return;
    }
    if (!mIsPhysWindowed && (result == DDInterface::RESULT_EXCLUSIVE_FAIL ||
                             result == DDInterface::RESULT_DISPCHANGE_FAIL))
    {
        // With no window possible either, running on would show nothing.
        if (mForceFullscreen)
        {
            FatalErrorBox("Please set your desktop color depth to 16 bit.");
            ExitAfterDisplayRestore(1);
        }
        mForceWindowed = true;
        SwitchWindowedMode(true);
        return;
    }
    if (result == DDInterface::RESULT_3D_FAIL)
    {
        SwitchDisplay(false, true);
        return;
    }
    if (result != DDInterface::RESULT_OK)
    {
        // Before the failure is treated as final, the display gets one more try without 3D.
        if (mDDInterface->mIs3D)
        {
            SwitchDisplay(false, true);
            return;
        }
        DisplayInitFailed(result);
    }

    if (mMinimized)
    {
        Unmute(true);
        mMinimized = false;
        UpdateFocusState();
    }
    DisplayReady();
    // The timer belongs to the window handle, so each new window needs its own.
    SetTimer(mHWnd, kUpdateTimerId, static_cast<UINT>(mUpdateStep), nullptr);
}

void VelaAppBase::CreateMainWindow()
{
    // mIsWindowed is the mode asked for, mIsPhysWindowed the one in use. Playback takes a window
    // even when full screen was asked for.
    mIsPhysWindowed = mPlayingDemoBuffer || mIsWindowed;
    if (!mIsPhysWindowed)
    {
        mHWnd = CreateWindowExA(WS_EX_TOPMOST, "MainWindow", mTitle.c_str(), WS_POPUP | WS_VISIBLE,
                                0, 0, mWidth, mHeight, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    RECT outer = {0, 0, mWidth, mHeight};
    // Grows the rectangle by caption and borders, so that the client area keeps exactly mWidth by
    // mHeight. Left and top can turn negative, hence the sizes are taken as differences.
    AdjustWindowRectEx(&outer, kWindowedStyle, FALSE, 0);
    const int32_t width = outer.right - outer.left;
    const int32_t height = outer.bottom - outer.top;
    RECT workArea = {0, 0, 0, 0};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    const POINT position = PlaceMainWindow(workArea, width, height, mPreferredX, mPreferredY);
    // An x of -1 means no preferred position: the window is created at a fixed spot and then moved
    // to the computed one.
    if (mPreferredX == -1)
    {
        mHWnd = CreateWindowExA(0, "MainWindow", mTitle.c_str(), kWindowedStyle, 64, 64, width,
                                height, nullptr, nullptr, nullptr, nullptr);
        MoveWindow(mHWnd, position.x, position.y, width, height, FALSE);
    }
    else
    {
        mHWnd = CreateWindowExA(0, "MainWindow", mTitle.c_str(), kWindowedStyle, position.x,
                                position.y, width, height, nullptr, nullptr, nullptr, nullptr);
    }
}

// Call only after Init has succeeded: the screen image is fetched anew and all widgets are marked
// for redrawing.
void VelaAppBase::DisplayReady()
{
    ApplyAllImageStorageFlags();
    mWidgetManager->mImage = mDDInterface->GetScreenImage();
    mWidgetManager->DirtyAll();
}

void VelaAppBase::DisplayInitFailed(int32_t result)
{
    FatalErrorBox("Failed to initialize DirectDraw: " + DDInterface::ResultString(result) + " " +
                  mDDInterface->mErrorString);
    ExitAfterDisplayRestore(1);
}

// Without force, an unchanged window mode changes at most the 3D setting and keeps the window.
// With force, the window is rebuilt even in the same mode.
void VelaAppBase::SwitchScreenMode(bool windowed, bool is3D, bool force)
{
    // A mode that proved impossible is not tried again.
    if (mForceFullscreen)
        windowed = false;
    else if (mForceWindowed)
        windowed = true;
    if (windowed == mIsWindowed && !force)
    {
        SwitchDisplay(is3D, true);
        return;
    }
    // Only notes the 3D choice, as the Init inside MakeWindow applies it. mIsWindowed must also be
    // set by then, because CreateMainWindow reads it.
    SwitchDisplay(is3D, false);
    mIsWindowed = windowed;
    MakeWindow();
    // While a browser is being opened, the new window does not take the focus from it.
    if (mIsOpeningURL)
    {
        ShowWindow(mHWnd, SW_SHOWNOACTIVATE);
    }
    else
    {
        ShowWindow(mHWnd, SW_SHOWNORMAL);
        SetForegroundWindow(mHWnd);
    }
    // Sound was tied to the old window handle, so it has to be given the new one.
    if (mSoundManager)
        mSoundManager->SetCooperativeWindow(mHWnd, mIsWindowed);
}

void VelaAppBase::SwitchWindowedMode(bool windowed)
{
    SwitchScreenMode(windowed, Is3DAccelerated());
}

void VelaAppBase::ReapplyScreenMode()
{
    SwitchScreenMode(mIsWindowed, Is3DAccelerated(), true);
}

// Does nothing when the setting is already as asked. If Init fails with 3D on, the method calls
// itself once with 3D off; a failure there goes to DisplayInitFailed.
void VelaAppBase::SwitchDisplay(bool is3D, bool reinitialize)
{
    if (!mDDInterface || is3D == mDDInterface->mIs3D)
        return;
    mUserChanged3DSetting = true;
    mDDInterface->mIs3D = is3D;
    if (!reinitialize)
        return;
    PreDisplayReinitHook();
    FreeAllImageCaches();
    const int32_t result = mDDInterface->Init(mHWnd, mIsPhysWindowed);
    CaptureRefreshRate();
    if (result != DDInterface::RESULT_OK)
    {
        if (is3D)
        {
            SwitchDisplay(false, true);
            return;
        }
        DisplayInitFailed(result);
    }
    DisplayReady();
}

// Draws the finished screen and, when that fails, rebuilds the display on the same window. A
// rebuild that fails leaves mDisplayLost set, so a later call can try again.
void VelaAppBase::PresentFrame(const Rect* rect)
{
    if (mDrawing || mShutdown || !mDDInterface || mIdleSuspended)
        return;
    if (mDDInterface->Redraw(rect))
    {
        if (mDisplayLost)
        {
            mDisplayLost = false;
            // With the tick back at 0, the next loss need not wait out the interval left from this
            // one.
            mLastDisplayRecoveryTick = 0;
        }
        return;
    }
    mDisplayLost = true;
    D3DInterface::sRenderTargetFailed = false;

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(mHWnd, &placement);
    if (placement.showCmd == SW_SHOWMINIMIZED)
        return;
    const DWORD now = GetTickCount();
    // An active application retries on every call. An inactive one retries only in a window and at
    // most about once a second; in full screen it waits to become active. The unsigned subtraction
    // survives the tick count's wrap: from 4294967000 to 1000 is 1296 ms, so a retry is due.
    if (!mActive && !(mIsPhysWindowed && now - mLastDisplayRecoveryTick > kRecoveryInterval))
        return;

    mWidgetManager->mImage = nullptr;
    mLastDisplayRecoveryTick = now;
    PreDisplayReinitHook();
    FreeAllImageNativeCaches();
    const int32_t result = mDDInterface->Init(mHWnd, mIsPhysWindowed);
    CaptureRefreshRate();
    if (mIsPhysWindowed && result == DDInterface::RESULT_INVALID_COLORDEPTH)
    {
        // The desktop's depth changed under the window; a later present retries
        // while the application is inactive.
        if (mActive)
        {
            SwitchWindowedMode(false);
            mForceFullscreen = true;
        }
        return;
    }
    if (result == DDInterface::RESULT_3D_FAIL)
    {
        SwitchDisplay(false, true);
        return;
    }
    // The widgets stay without a screen image until a later attempt succeeds.
    if (result != DDInterface::RESULT_OK)
        return;
    DisplayReady();
}

void VelaAppBase::HideApp()
{
    SetMusicVolume(0.0);
    if (mHWnd)
        ShowWindow(mHWnd, SW_HIDE);
    mHidden = true;
    UpdateCursor();
}

void VelaAppBase::SetScreenInVideoMemory(bool inVideoMemory)
{
    if (inVideoMemory == mScreenInVideoMemory)
        return;
    // The wish is kept even before a display exists. With one, the screen image is rebuilt, so the
    // widgets' pointer must be replaced as well.
    mScreenInVideoMemory = inVideoMemory;
    if (!mDDInterface)
        return;
    mDDInterface->RebuildScreenImage(inVideoMemory);
    mWidgetManager->mImage = mDDInterface->GetScreenImage();
    mWidgetManager->DirtyAll();
}

void VelaAppBase::SetWindowIcon(HICON icon)
{
    if (mHWnd)
        SendMessageA(mHWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

// Called after each Init, before its result is examined, so a recording also notes attempts that
// failed. It needs mDDInterface to exist.
void VelaAppBase::CaptureRefreshRate()
{
    mSyncRefreshRate = mDDInterface->mRefreshRate;
    if (!mRecordingDemoBuffer)
        return;
    WriteDemoLongCommand(DemoLongCommand::DisplayMode);
    mDemoBuffer.WriteBoolean(mIsWindowed);
    // The record holds 8 bits; faster displays are noted at the most it holds.
    mDemoBuffer.WriteBits(std::clamp(mSyncRefreshRate, 0, 255), 8);
}

bool VelaAppBase::Is3DAccelerated() const
{
    return mDDInterface && mDDInterface->mIs3D;
}

// Milliseconds per frame, or 0 while there is no display, so a caller must not divide by it
// unchecked.
DWORD VelaAppBase::DisplayFramePeriod() const
{
    return mDDInterface ? static_cast<DWORD>(mDDInterface->mMillisecondsPerFrame) : 0;
}

} // namespace Vela
