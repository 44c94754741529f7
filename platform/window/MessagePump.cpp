/*
 * Drives the windows from the video thread: Pump polls display events, and Handle finds each one's
 * window, updates the records and has InputTranslator turn it into messages, which Deliver sends
 * or posts. Afterwards native windows are matched to their records and changed parts of the
 * emulated screen are shown in them. Other threads may ask for key state and cursor position,
 * which mStateMutex guards; that mutex must not be held while a window procedure can run.
 */
#include "platform/window/MessagePump.h"

#include "platform/cursor/CursorState.h"
#include "platform/desktop/EmulatedScreen.h"
#include "platform/input/InputTranslator.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/PresentedFrames.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowManager.h"
#include "platform/window/WindowStyles.h"

#include <algorithm>
#include <csignal>
#include <vector>

namespace Platform
{
namespace
{
// Set by the signal handler and consumed by the next pump, since window procedures cannot be run
// from within a signal handler.
std::atomic<bool> gSessionEnding{false};

void OnTerminate(int /*signal*/)
{
    gSessionEnding = true;
}
} // namespace

MessagePump& MessagePump::Instance()
{
    // Never deleted, so it stays usable for other threads and static destructors while the process
    // exits.
    static MessagePump* instance = new MessagePump();
    return *instance;
}

void MessagePump::InstallSignalHandlers()
{
    // A plain flag is enough, because Pump gets here only on the video thread.
    if (mSignalsInstalled)
        return;
    mSignalsInstalled = true;
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    // A second signal of the kind ends the process the usual way.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void MessagePump::Pump()
{
    if (!Video().IsVideoThread())
        return;
    InstallSignalHandlers();

    std::vector<InputEvent> events;
    Video().PollEvents(events);
    for (const InputEvent& event : events)
        Handle(event);

    // With a full-screen window the global pointer is not used, and the position comes from the
    // mouse events in Handle alone.
    POINT global = {0, 0};
    bool anyFullScreen = false;
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        if (WindowManager::Instance().Read(handle, &record) && record.fullScreen)
            anyFullScreen = true;
    }
    if (!anyFullScreen && Video().GlobalMouse(&global))
        SetCursorPos(global);

    // The exchange clears the flag, so one signal tells the top-level windows once. The message is
    // sent, not posted, so their procedures have run before the pump goes on.
    if (gSessionEnding.exchange(false))
    {
        for (HWND handle : WindowManager::Instance().Windows())
        {
            WindowRecord record;
            if (WindowManager::Instance().Read(handle, &record) && !(record.style & WS_CHILD))
                SendMessageA(handle, WM_ENDSESSION, TRUE, 0);
        }
    }
    // Native windows are matched to their records first, as PresentNow shows pictures only in
    // windows that have a native one.
    SyncAll();
    CursorState::Instance().Refresh();
    PresentNow();
}

// Picks the window for events that name none: the top-level window of the focus, then the
// foreground window, then the first with a native window. With none of these the event is dropped.
HWND MessagePump::DefaultTarget()
{
    WindowManager& windows = WindowManager::Instance();
    if (windows.Focus() != nullptr)
        return TopLevelOf(windows.Focus());
    if (windows.Foreground() != nullptr)
        return windows.Foreground();
    for (HWND handle : windows.Windows())
    {
        if (Video().HasNativeWindow(handle))
            return handle;
    }
    return nullptr;
}

void MessagePump::Handle(const InputEvent& original)
{
    InputEvent event = original;
    if (event.window == nullptr)
        event.window = DefaultTarget();
    WindowRecord record;
    if (event.window == nullptr || !WindowManager::Instance().Read(event.window, &record))
        return;

    TargetWindow target;
    target.window = record.handle;
    target.doubleClicks = (record.classStyle & CS_DBLCLKS) != 0;
    // A child holding the capture holds it for its top-level window too.
    target.captured = TopLevelOf(WindowManager::Instance().Capture()) == record.handle;
    target.minimized = record.minimized;
    target.clientOrigin = {record.client.left, record.client.top};
    target.clientSize = {record.client.right - record.client.left,
                         record.client.bottom - record.client.top};

    const bool mouse = event.type == InputEventType::MouseMove ||
                       event.type == InputEventType::MouseButtonDown ||
                       event.type == InputEventType::MouseButtonUp;
    if (mouse)
    {
        // Events carry client coordinates while the cursor is kept in screen coordinates: with the
        // client area at (100, 50), an event at (20, 10) puts it at (120, 60).
        SetCursorPos({target.clientOrigin.x + event.x, target.clientOrigin.y + event.y});
        const bool inside = event.x >= 0 && event.y >= 0 && event.x < target.clientSize.cx &&
                            event.y < target.clientSize.cy;
        // A position outside does not clear the flag here; only MouseLeave does.
        if (inside)
            WindowManager::Instance().Change(record.handle,
                                             [](WindowRecord& r) { r.mouseInside = true; });
    }
    if (event.type == InputEventType::MouseEnter || event.type == InputEventType::MouseLeave)
    {
        const bool inside = event.type == InputEventType::MouseEnter;
        WindowManager::Instance().Change(record.handle,
                                         [inside](WindowRecord& r) { r.mouseInside = inside; });
    }
    if (event.type == InputEventType::FocusGained)
    {
        WindowManager::Instance().SetForeground(record.handle);
        // A child of the window that had the focus keeps it.
        if (TopLevelOf(WindowManager::Instance().Focus()) != record.handle)
            WindowManager::Instance().SetFocus(record.handle);
    }

    std::vector<TranslatedMessage> messages;
    {
        // The lock covers the translation only. Deliver can run a window procedure that asks for
        // KeyState or CursorPos, and these take the same mutex, so holding it longer would
        // deadlock.
        std::lock_guard<std::mutex> lock(mStateMutex);
        messages = InputTranslator::Translate(event, mState, target);
    }
    for (const TranslatedMessage& message : messages)
        Deliver(message);
}

void MessagePump::Deliver(const TranslatedMessage& message)
{
    WindowManager& windows = WindowManager::Instance();
    // No message is queued for this; the flag makes a later PeekMessageA produce WM_PAINT.
    if (message.delivery == Delivery::Invalidate)
    {
        windows.Change(message.window, [](WindowRecord& r) { r.needsPaint = true; });
        RequestPresent();
        return;
    }
    if (message.message == WM_MOVE)
    {
        // Read as signed values, since a window may lie left of or above the screen's origin.
        const int32_t x = GET_X_LPARAM(message.lParam);
        const int32_t y = GET_Y_LPARAM(message.lParam);
        windows.Change(message.window,
                       [x, y](WindowRecord& r)
                       {
                           // Both rectangles shift by the same distance, which keeps size and
                           // frame. A client area at (100, 100, 300, 200) told to move to (120,
                           // 90) shifts by (20, -10) to (120, 90, 320, 190).
                           const int32_t dx = x - r.client.left;
                           const int32_t dy = y - r.client.top;
                           r.client = {r.client.left + dx, r.client.top + dy, r.client.right + dx,
                                       r.client.bottom + dy};
                           r.outer = {r.outer.left + dx, r.outer.top + dy, r.outer.right + dx,
                                      r.outer.bottom + dy};
                       });
    }
    if (message.message == WM_SIZE)
    {
        const bool minimized = message.wParam == SIZE_MINIMIZED;
        windows.Change(message.window, [minimized](WindowRecord& r) { r.minimized = minimized; });
        RequestPresent();
    }
    HWND target = message.window;
    LPARAM lParam = message.lParam;
    // Routing comes after the record updates above, which concern the window named in the message
    // and not a child that may receive it. A broadcast handle names no single window and is left
    // alone.
    if (target != HWND_BROADCAST)
        RouteToChild(&target, message.message, &lParam);
    if (message.delivery == Delivery::Send)
        SendMessageA(target, message.message, message.wParam, lParam);
    else
        PostMessageA(target, message.message, message.wParam, lParam);
}

void MessagePump::Sync(HWND window)
{
    if (!Video().IsVideoThread())
        return;
    WindowRecord record;
    // A child window shows inside its parent's picture, never in a native window.
    if (WindowManager::Instance().Read(window, &record) && !(record.style & WS_CHILD))
        Video().SyncWindow(record);
}

void MessagePump::SyncAll()
{
    for (HWND handle : WindowManager::Instance().Windows())
        Sync(handle);
}

void MessagePump::PresentNow()
{
    if (!Video().IsVideoThread())
        return;
    RECT changed = {0, 0, 0, 0};
    // Both the dirty area and the request are taken before the test below, so neither is left over
    // to cause a second present. A request raised while the windows are being shown waits for the
    // next call.
    const bool dirty = EmulatedScreen::Instance().TakeDirty(&changed, &mChangedRows);
    const bool requested = mPresentRequested.exchange(false);
    if (!dirty && !requested)
        return;
    // A request (a window uncovered, resized, restored) shows every window whole.
    if (requested)
        changed = {-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        // The row list is passed only when it narrows the work; null stands for all rows.
        if (WindowManager::Instance().Read(handle, &record) && record.visible &&
            !record.minimized && Video().HasNativeWindow(handle))
            PresentWindow(record, changed, requested,
                          requested || mChangedRows.All() ? nullptr : &mChangedRows);
    }
}

void MessagePump::PresentWindow(const WindowRecord& record, const RECT& changed, bool whole,
                                const ChangedRows* rows)
{
    const RECT& client = record.client;
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    // The changed part of the screen that lies under the client area, in client coordinates.
    const RECT area = {std::max(changed.left, client.left) - client.left,
                       std::max(changed.top, client.top) - client.top,
                       std::min(changed.right, client.right) - client.left,
                       std::min(changed.bottom, client.bottom) - client.top};
    // With the client at (100, 50, 740, 530), a change of (90, 60, 150, 80) becomes (0, 10, 50,
    // 30). A change wholly to one side gives a right edge at or before the left one, and nothing
    // is shown.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Present answers with the part it really showed; an empty answer is not recorded as a shown
    // frame.
    const RECT shown = Video().Present(record.handle, client, area, whole, rows);
    if (shown.right > shown.left && shown.bottom > shown.top)
        PresentedFrames::Instance().NoteShown(record.handle, width, height, shown);
}

int16_t MessagePump::KeyState(int32_t virtualKey)
{
    // Guards the array lookups below.
    if (virtualKey < 0 || virtualKey > 0xFF)
        return 0;
    std::lock_guard<std::mutex> lock(mStateMutex);
    bool down = mState.keyDown[virtualKey] != 0;
    // Mouse buttons have virtual keys of their own, 1, 2 and 4, but their state is taken from the
    // button mask instead of keyDown.
    if (virtualKey == 0x01)
        down = (mState.buttons & MK_LBUTTON) != 0;
    else if (virtualKey == 0x02)
        down = (mState.buttons & MK_RBUTTON) != 0;
    else if (virtualKey == 0x04)
        down = (mState.buttons & MK_MBUTTON) != 0;
    // The high bit means down and the low bit toggled, so a key that is both gives 0x8001, which
    // is negative as an int16_t.
    int16_t state = down ? static_cast<int16_t>(0x8000) : 0;
    if (mState.toggled[virtualKey])
        state |= 1;
    return state;
}

POINT MessagePump::CursorPos()
{
    std::lock_guard<std::mutex> lock(mStateMutex);
    return mCursor;
}

void MessagePump::SetCursorPos(POINT point)
{
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        // Set at every pump: only a move wakes the waiters.
        if (mCursor.x == point.x && mCursor.y == point.y)
            return;
        mCursor = point;
    }
    mCursorMoved.notify_all();
}

bool MessagePump::WaitForCursorMove(POINT seen, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mStateMutex);
    // The condition is tested before sleeping, so a move made before the call returns true at
    // once. Wakes that leave the pointer at seen do not end the wait.
    return mCursorMoved.wait_for(lock, limit, [&]
                                 { return mCursor.x != seen.x || mCursor.y != seen.y; });
}

void MessagePump::ResetInput()
{
    {
        std::lock_guard<std::mutex> lock(mStateMutex);
        mState = InputState();
        mCursor = {0, 0};
    }
    // Waiters are woken because the jump to (0, 0) can count as a move for them.
    mCursorMoved.notify_all();
}

} // namespace Platform
