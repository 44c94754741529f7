/*
 * Decides which messages close a running screen saver and when a windowed program goes idle.
 * ScreenSaverFilter returns true with *result set for a message that is fully answered, and false
 * to leave it to the normal handling. Messages that count as input go on to ScreenSaverCloseCheck,
 * which may ask for a password and then posts WM_CLOSE. CheckIdleSuspend works apart from these,
 * on mIdleSuspended, and only outside screen-saver mode.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/module/Module.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <algorithm>

// Screen-saver mode (the program closes on the first real input) and idle
// suspension (a windowed program stops updating and drawing while the user
// is away for nearly the system's screen-saver timeout).

namespace Vela
{

namespace
{

// Mouse moves to new places before one closes the saver.
constexpr int32_t kMovesBeforeClosing = 4;
// Switching the monitor off and on sends activation and mouse messages.
constexpr DWORD kMonitorPowerQuiet = 1000;
// In milliseconds: the system's saver settings are read again after more than ten seconds.
constexpr DWORD kIdlePollInterval = 10000;

// Keys and mouse buttons are not in this list, so pressing one closes the saver even just after
// the monitor was switched.
bool IgnoredAfterMonitorPower(UINT message)
{
    switch (message)
    {
        case WM_ACTIVATEAPP:
        case WM_ACTIVATE:
        case WM_CLOSE:
        case WM_NCACTIVATE:
        case WM_MOUSEMOVE:
            return true;
        default:
            return false;
    }
}

} // namespace

bool VelaAppBase::ScreenSaverFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result)
{
    // Without this test the WM_CLOSE posted by the close check would come back here and be posted
    // again, without end.
    if (mSaverClosing)
        return false;
    switch (message)
    {
        case WM_CREATE:
            if (!mSaverInitialized)
            {
                mSaverInitialized = true;
                GetCursorPos(&mSaverMousePos);
                // The password check belongs to the 9x platform's saver; this
                // system has none, so the saver closes on input without one.
            }
            return false;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // A zero wParam means the window is losing activation; gaining it is no reason to
            // close.
            return wParam != 0 ? false : ScreenSaverCloseCheck(window, message);
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            return ScreenSaverCloseCheck(window, message);
        case WM_SYSCOMMAND:
            // The system uses the low four bits of wParam itself, so they are masked off before
            // comparing. The commands listed are swallowed.
            switch (wParam & 0xFFF0)
            {
                case SC_SCREENSAVE:
                case SC_CLOSE:
                case SC_NEXTWINDOW:
                case SC_PREVWINDOW:
                    *result = 0;
                    return true;
                default:
                    return false;
            }
        case WM_MOUSEMOVE:
        {
            const POINT position = {static_cast<LONG>(lParam & 0xFFFF),
                                    static_cast<LONG>((lParam >> 16) & 0xFFFF)};
            // Windows also sends WM_MOUSEMOVE when the pointer has not moved, so only a new
            // position counts. The first three moves are swallowed and the fourth reaches the
            // close check.
            if (position.x != mSaverMousePos.x || position.y != mSaverMousePos.y)
            {
                ++mSaverMouseMoves;
                mSaverMousePos = position;
            }
            if (mSaverMouseMoves < kMovesBeforeClosing)
            {
                *result = 0;
                return true;
            }
            return ScreenSaverCloseCheck(window, message);
        }
        default:
            return false;
    }
}

bool VelaAppBase::ScreenSaverCloseCheck(HWND window, UINT message)
{
    if (window != mHWnd)
        return false;
    // The unsigned difference stays right when the tick count wraps.
    if (GetTickCount() - mLastMonitorPowerTick < kMonitorPowerQuiet &&
        IgnoredAfterMonitorPower(message))
        return false;
    if (mVerifyScreenSavePwd != nullptr && mInitialized)
    {
        if (mDDInterface != nullptr && mDDInterface->mDD7 != nullptr)
        {
            mDDInterface->mDD7->FlipToGDISurface();
            mInSystemDialog = true;
        }
        // Set while the password is asked for, so that messages arriving meanwhile pass the filter
        // and don't start a second check.
        mSaverClosing = true;
        const bool passed = mVerifyScreenSavePwd(mHWnd) != FALSE;
        mSaverClosing = false;
        mInSystemDialog = false;
        ResetUpdateTiming();
        if (!passed)
        {
            // Wrong or cancelled: the saver runs on and counts moves afresh.
            GetCursorPos(&mSaverMousePos);
            mSaverMouseMoves = 0;
            return false;
        }
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
        if (mPasswordDLL != nullptr)
            FreeLibrary(mPasswordDLL);
        mPasswordDLL = nullptr;
        mVerifyScreenSavePwd = nullptr;
    }
    mSaverClosing = true;
    // Posted, not sent, so the current message is finished before the window closes.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return false;
}

void VelaAppBase::CheckIdleSuspend(DWORD now)
{
    if (mIsScreenSaver || !mIsPhysWindowed)
        return;
    if (now - mLastIdlePoll > kIdlePollInterval)
    {
        mLastIdlePoll = now;
        INT timeout = 0;
        BOOL active = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0);
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
        // Two seconds short of the system's timeout, but at least one: 600 seconds give 598000 ms,
        // and 2 give max(0, 1), so 1000 ms.
        mIdleLimit = static_cast<DWORD>(std::max(timeout - 2, 1)) * 1000;
        mScreenSaverActive = active != FALSE;
        // With the system's saver off, the code below returns before it could end a suspension, so
        // it is ended here.
        if (!mScreenSaverActive)
            mIdleSuspended = false;
    }
    if (mGetLastInputInfo != nullptr)
    {
        LASTINPUTINFO info = {sizeof(LASTINPUTINFO), 0};
        // Input may arrive after now was taken. Its later tick would make the unsigned idle time
        // wrap to a huge number, so it is capped at now.
        if (mGetLastInputInfo(&info))
            mLastUserInputTick = std::min(info.dwTime, now);
    }
    if (!mScreenSaverActive)
        return;
    const DWORD idle = now - mLastUserInputTick;
    if (mIdleSuspended)
    {
        BOOL running = FALSE;
        const bool saverRuns =
            SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0) && running;
        // A running saver keeps the program suspended even after new input. On waking everything
        // is marked dirty, since nothing was drawn in between.
        if (!saverRuns && idle < mIdleLimit)
        {
            mIdleSuspended = false;
            mWidgetManager->DirtyAll();
        }
    }
    else if (idle > mIdleLimit)
    {
        mIdleSuspended = true;
    }
}

} // namespace Vela
