/*
 * Takes window messages in two stages. WindowProc finds the application and HandleWindowMessage
 * answers what cannot wait, while input, size, timer and close messages go through
 * QueueWindowMessage into mDeferredMessages. The main loop later has ProcessDeferredMessages take
 * them from the front, record them for a demo if one is being recorded, and pass them to
 * HandleDeferredMessage, which informs the widget manager. During demo playback the queued
 * messages are discarded, except a close request for one of the application's own windows.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoStream.h"
#include "framework/app/StringUtils.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/input/VirtualKeys.h"
#include "platform/process/DebugOutput.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

namespace
{

// Relies on the mouse messages having consecutive numbers. The wheel message lies outside this
// range and is therefore listed separately in IsQueuedMessage.
bool IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
}

bool IsQueuedMessage(UINT message)
{
    switch (message)
    {
        case WM_MOVE:
        case WM_SIZE:
        case WM_CLOSE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_TIMER:
        case WM_MOUSEWHEEL:
        case WM_ACTIVATEAPP:
            return true;
        default:
            return IsMouseMessage(message);
    }
}

// Ticks interrupted for longer than this (a blocking system dialog) restart
// the measure of how long the timer has run.
constexpr DWORD kTimerGap = 500;
// Ctrl+Alt and this letter switch the developer keys on and off.
constexpr int32_t kDebugKeyChord = 'D';

} // namespace

LRESULT VelaAppBase::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* app = reinterpret_cast<VelaAppBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // A screen saver also filters messages for windows that carry no application pointer, so the
    // global one stands in.
    if (app == nullptr && gVelaApp != nullptr && gVelaApp->mIsScreenSaver)
        app = gVelaApp;
    if (app != nullptr && app->mIsScreenSaver)
    {
        LRESULT result = 0;
        if (app->ScreenSaverFilter(window, message, wParam, lParam, &result))
            return result;
        app = reinterpret_cast<VelaAppBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    if (message == WM_DESTROY)
    {
        OutputDebugStringA(
            StrFormat("DESTROYED HWND: %d\n", static_cast<int>(reinterpret_cast<intptr_t>(window)))
                .c_str());
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Claims that the background is erased, so Windows does not paint over the picture before the
    // next frame.
    if (message == WM_ERASEBKGND)
        return 1;
    if (!app)
        return DefWindowProcA(window, message, wParam, lParam);
    return app->HandleWindowMessage(window, message, wParam, lParam);
}

LRESULT VelaAppBase::HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The test against 0 keeps a plain WM_NULL from matching while mNotifyGameMessage is still 0.
    if (message != 0 && message == mNotifyGameMessage)
    {
        // Another copy was started: this one comes to the front instead.
        if (IsIconic(mHWnd))
            ShowWindow(mHWnd, SW_RESTORE);
        SetForegroundWindow(mHWnd);
        return 0;
    }
    switch (message)
    {
        case WM_PAINT:
        {
            // Leaving the switch hands the message to DefWindowProcA, which marks the area as
            // painted. The other path does so through BeginPaint and EndPaint, even when no frame
            // is presented; otherwise Windows would keep sending WM_PAINT.
            if (!mInitialized || mHidden)
                break;
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            if (mRunning)
                PresentFrame(nullptr);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ENDSESSION:
            Shutdown();
            break;
        case WM_SETCURSOR:
            if (!mHidden)
                UpdateCursor();
            return 1;
        case WM_NCLBUTTONDOWN:
        {
            // Returns only after a title-bar drag, which must not cause catch-up.
            const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
            ResetUpdateTiming();
            return result;
        }
        case WM_SYSCHAR:
            if (IsSysCharHandled(static_cast<char>(wParam)))
                return 0;
            break;
        case WM_SYSCOMMAND:
            // The low four bits of wParam are used by Windows itself and must be masked off before
            // comparing.
            if ((wParam & 0xFFF0) == SC_MONITORPOWER)
            {
                // Switching the monitor off and on must not close the screen saver.
                mLastMonitorPowerTick = GetTickCount();
                return mLoadingCompleted ? DefWindowProcA(window, message, wParam, lParam) : 0;
            }
            // Returning 0 keeps the system's screen saver from starting while the program loads or
            // fills the screen.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE)
                return mLoadingCompleted && mIsPhysWindowed
                           ? DefWindowProcA(window, message, wParam, lParam)
                           : 0;
            break;
        case WM_ACTIVATEAPP:
            // mActive changes at once, but its effects on sound and focus wait until the queued
            // copy is handled. In playback the real activation is ignored here.
            if (!mPlayingDemoBuffer && window == mHWnd)
                mActive = wParam != 0;
            return QueueWindowMessage(window, message, wParam, lParam);
        default:
            if (IsQueuedMessage(message))
                return QueueWindowMessage(window, message, wParam, lParam);
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Decides on arrival whether a message is queued, merged or swallowed. Most of its effects come
// later, but key hooks, demo playback keys, Alt+Enter and the close hook act immediately.
LRESULT VelaAppBase::QueueWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (mInSystemDialog)
        return DefWindowProcA(window, message, wParam, lParam);

    const bool keyDown = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool keyUp = message == WM_KEYUP || message == WM_SYSKEYUP;
    if (keyDown || keyUp)
    {
        // These two flags follow the keys as they arrive, whereas the widget manager's mKeyDown
        // follows the queue and may lag behind.
        if (wParam == static_cast<WPARAM>(VK_CONTROL))
            mCtrlDown = keyDown;
        else if (wParam == static_cast<WPARAM>(VK_MENU))
            mAltDown = keyDown;
        // A key taken by the hook is neither queued nor passed to Windows.
        if (keyDown && KeyDownHook(static_cast<int32_t>(wParam), mCtrlDown, mAltDown))
            return 0;
    }
    if (mPlayingDemoBuffer)
    {
        // The user's keys drive playback; the queued copies are not handed on.
        if (message == WM_CHAR)
            HandleDemoPlaybackKey(static_cast<char>(wParam));
        else if (message == WM_KEYDOWN)
            HandleDebugKey(static_cast<int32_t>(wParam));
    }

    bool appended = false;
    if (!mDeferredMessages.empty() && mDeferredMessages.back().message == WM_CLOSE)
    {
        // The queue ends with the close request; nothing follows it.
    }
    else if (message == WM_TIMER && !mDeferredMessages.empty() &&
             mDeferredMessages.back().message == WM_TIMER)
    {
        // Timer messages in a row are merged into one, so a slow update does not build up a
        // backlog. Timer, timer, mouse move, timer is queued as timer, mouse move, timer.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    else
    {
        MSG record = {};
        record.hwnd = window;
        record.message = message;
        record.wParam = wParam;
        record.lParam = lParam;
        mDeferredMessages.push_back(record);
        appended = true;
    }

    if (message == WM_SYSKEYDOWN)
    {
        if (wParam == static_cast<WPARAM>(VK_RETURN) && !mForceFullscreen && !mForceWindowed)
        {
            // Alt+Enter is not input for the widgets.
            if (appended)
                mDeferredMessages.pop_back();
            SwitchWindowedMode(!mIsWindowed);
            // Forgets that Alt is held, so that it does not colour the keys that follow the
            // switch.
            ClearKeyStates();
            return 0;
        }
        // Alt+F4 has to reach DefWindowProcA, which turns it into a close request. Other system
        // keys stop here, so Windows does not act on them.
        if (wParam == static_cast<WPARAM>(VK_F4))
            return DefWindowProcA(window, message, wParam, lParam);
        return 0;
    }
    if (message == WM_CLOSE)
    {
        // The default handling would destroy the window at once. The actual shutdown happens when
        // the queued message is processed.
        WindowCloseHook();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Returns true while messages are still waiting. ProcessStep relies on this to empty the queue,
// one message per step, before it starts an update.
bool VelaAppBase::ProcessDeferredMessages(bool singleMessage)
{
    while (!mDeferredMessages.empty())
    {
        MSG message = mDeferredMessages.front();
        // The message leaves the queue before it is handled, so a handler that changes or drains
        // the queue does not meet it again.
        mDeferredMessages.pop_front();
        // Recording comes before handling, so whatever the handler itself writes to the demo, such
        // as a mouse-enter command, follows the message that caused it.
        if (mRecordingDemoBuffer && !mShutdown)
            RecordDemoMessage(message);
        if (mPlayingDemoBuffer)
        {
            // The demo's events replace the user's input; only closing counts.
            if (message.message == WM_CLOSE &&
                (message.hwnd == mHWnd || message.hwnd == mInvisHWnd))
            {
                mManualShutdown = true;
                Shutdown();
            }
        }
        else
        {
            HandleDeferredMessage(message);
        }
        if (singleMessage)
            break;
    }
    return !mDeferredMessages.empty();
}

void VelaAppBase::HandleDeferredMessage(const MSG& message)
{
    const int32_t key = static_cast<int32_t>(message.wParam);
    switch (message.message)
    {
        case WM_MOVE:
            if (message.hwnd == mHWnd && mIsPhysWindowed)
            {
                WINDOWPLACEMENT placement = {};
                // GetWindowPlacement requires the length to be filled in beforehand.
                placement.length = sizeof(placement);
                // Only the position of a normally shown window is remembered, not one reported
                // while it is minimized or maximized.
                if (GetWindowPlacement(mHWnd, &placement) &&
                    (placement.showCmd == SW_SHOW || placement.showCmd == SW_SHOWNORMAL))
                {
                    mPreferredX = placement.rcNormalPosition.left;
                    mPreferredY = placement.rcNormalPosition.top;
                }
            }
            break;
        case WM_SIZE:
            if (message.hwnd == mHWnd && !mShutdown)
            {
                const bool minimized = message.wParam == SIZE_MINIMIZED;
                // Acts on a change of state only, so repeated size messages do not mute or unmute
                // again.
                if (minimized != mMinimized)
                {
                    mMinimized = minimized;
                    if (minimized)
                    {
                        Mute(true);
                    }
                    else
                    {
                        Unmute(true);
                        mWidgetManager->DirtyAll();
                    }
                }
            }
            UpdateFocusState();
            break;
        case WM_ACTIVATEAPP:
            if (message.hwnd == mHWnd && !mHidden && !mShutdown)
            {
                UpdateFocusState();
                if (mActive && !mIsPhysWindowed)
                    mWidgetManager->DirtyAll();
                // Losing activation while a URL is being opened is taken as a sign that the
                // browser came to the front.
                if (mIsOpeningURL && !mActive)
                    UrlOpenSucceeded(mOpeningURL);
            }
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The time of input is that of the last timer tick, so it is no finer than the timer.
            mLastUserInputTick = mLastTimerTime;
            // Tests the widget manager's key states because they match this message's place in the
            // queue; mCtrlDown may already reflect later keys.
            if (key == kDebugKeyChord && mWidgetManager->mKeyDown[VK_CONTROL] &&
                mWidgetManager->mKeyDown[VK_MENU])
                ToggleDebugKeys();
            if (mDebugKeysEnabled && HandleDebugKey(key))
                break;
            mWidgetManager->KeyDown(key);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            mLastUserInputTick = mLastTimerTime;
            mWidgetManager->KeyUp(key);
            break;
        case WM_CHAR:
            mLastUserInputTick = mLastTimerTime;
            mWidgetManager->KeyChar(static_cast<char>(message.wParam));
            break;
        case WM_TIMER:
            if (mRunning && !mHidden)
                HandleTimerTick(message.hwnd);
            break;
        case WM_MOUSEWHEEL:
            // Windows reports 120 per wheel notch: a delta of -240 becomes -2.
            mWidgetManager->MouseWheel(
                static_cast<int8_t>(GET_WHEEL_DELTA_WPARAM(message.wParam) / WHEEL_DELTA));
            break;
        case WM_CLOSE:
            if (message.hwnd == mHWnd || message.hwnd == mInvisHWnd)
            {
                mManualShutdown = true;
                Shutdown();
            }
            break;
        default:
            if (IsMouseMessage(message.message) && !mHidden)
                HandleMouseMessage(message);
            break;
    }
}

// Reports the position before any button, so that a press lands where the mouse is now. The first
// mouse message after an absence also counts as entering the window.
void VelaAppBase::HandleMouseMessage(const MSG& message)
{
    // The coordinates are signed: while the mouse is captured, a point left of or above the window
    // is negative.
    const int32_t x = GET_X_LPARAM(message.lParam);
    const int32_t y = GET_Y_LPARAM(message.lParam);
    mLastUserInputTick = mLastTimerTime;
    mWidgetManager->MousePosition(x, y);
    SetGameCursorPos(x, y);
    if (!mMouseIn)
    {
        if (mRecordingDemoBuffer)
            WriteDemoLongCommand(DemoLongCommand::MouseEnter);
        mMouseIn = true;
        UpdateCursor();
    }

    // Presses use 1 for left, -1 for right and 3 for middle, with 2 and -2 for double clicks. The
    // bits 1, 2 and 4 match the mask of held buttons.
    int32_t downCode = 0;
    int32_t upCode = 0;
    int32_t buttonBit = 0;
    switch (message.message)
    {
        case WM_LBUTTONDOWN:
            downCode = 1;
            break;
        case WM_LBUTTONDBLCLK:
            downCode = 2;
            break;
        case WM_RBUTTONDOWN:
            downCode = -1;
            break;
        case WM_RBUTTONDBLCLK:
            downCode = -2;
            break;
        case WM_MBUTTONDOWN:
            downCode = 3;
            break;
        case WM_LBUTTONUP:
            upCode = 1, buttonBit = 1;
            break;
        case WM_RBUTTONUP:
            upCode = -1, buttonBit = 2;
            break;
        case WM_MBUTTONUP:
            upCode = 3, buttonBit = 4;
            break;
        default:
            return;
    }
    if (downCode != 0)
    {
        // Capturing the mouse makes the release arrive here even if it happens outside the window.
        SetCapture(message.hwnd);
        mWidgetManager->MouseDown(x, y, downCode);
        return;
    }
    // Capture ends with the last held button. With left and right down the mask is 3: releasing
    // left leaves 3 & ~1 = 2 and keeps the capture, and releasing right then leaves 0.
    if ((mWidgetManager->mActualDownButtons & ~buttonBit) == 0)
        ReleaseCapture();
    mWidgetManager->MouseUp(x, y, upCode);
}

void VelaAppBase::HandleTimerTick(HWND window)
{
    const DWORD now = GetTickCount();
    // The unsigned difference stays correct when the tick count wraps around.
    if (now - mLastTimerTime > kTimerGap)
        mBeginTimerTime = now;
    mLastTimerTime = now;

    // The outcome is judged only after the timer has run for 5 seconds without a long gap, so time
    // spent blocked does not count as waiting. After 9 seconds an inactive program reports
    // success, while an active one waits until 12 seconds have passed and then reports failure.
    if (mIsOpeningURL && now - mBeginTimerTime > 5000)
    {
        const DWORD elapsed = now - mOpeningURLTime;
        if (elapsed > 8000 && !mActive)
            UrlOpenSucceeded(mOpeningURL);
        else if (elapsed > 12000 && mActive)
            UrlOpenFailed(mOpeningURL);
    }

    POINT topLeft = {0, 0};
    POINT bottomRight = {mWidth, mHeight};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    // WindowFromPoint makes a spot covered by another window count as outside. The right and
    // bottom edges are exclusive: a width of 800 starting at x = 100 covers 100 to 899.
    const bool inside = WindowFromPoint(cursor) == window && cursor.x >= topLeft.x &&
                        cursor.x < bottomRight.x && cursor.y >= topLeft.y &&
                        cursor.y < bottomRight.y;
    if (inside != mMouseIn)
    {
        if (mRecordingDemoBuffer)
            WriteDemoLongCommand(inside ? DemoLongCommand::MouseEnter
                                        : DemoLongCommand::MouseLeave);
        if (!inside)
            mWidgetManager->MouseExit();
        mMouseIn = inside;
        UpdateCursor();
    }
}

// Focus means active and not minimized. Since only a change has effects, callers may call this
// after any message that touches either flag, and mute and unmute stay paired.
void VelaAppBase::UpdateFocusState()
{
    const bool hasFocus = mActive && !mMinimized;
    if (hasFocus == mHasFocus)
        return;
    mHasFocus = hasFocus;
    if (hasFocus)
    {
        Unmute(true);
        mWidgetManager->GotFocus();
        GotFocus();
    }
    else
    {
        Mute(true);
        mWidgetManager->LostFocus();
        LostFocus();
        ReleaseCapture();
        // Once capture is gone the releases may go to another window, so held buttons are let go
        // here and no widget stays pressed.
        mWidgetManager->ReleaseMouseButtons();
    }
}

// Clears both records of held keys, the widget manager's and the pair kept on arrival, so that
// they agree.
void VelaAppBase::ClearKeyStates()
{
    for (bool& down : mWidgetManager->mKeyDown)
        down = false;
    mCtrlDown = false;
    mAltDown = false;
}

bool VelaAppBase::IsSysCharHandled(char character)
{
    return character == 'r' || character == 'R';
}

void VelaAppBase::DispatchWindowMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        // A message taken off once the application is shut down is dropped.
        if (mShutdown)
            break;
        // Produces the WM_CHAR messages that text input depends on.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace Vela
