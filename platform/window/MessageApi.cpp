/*
 * Implements the Win32 message calls on top of the process-wide MessageQueue, TimerTable and
 * WindowManager. Posted messages wait in the queue until PeekMessageA or GetMessageA takes them
 * and DispatchMessageA hands them to the window's procedure; sent ones call the procedure at once
 * on the caller's thread. A read first pumps display events and queues due timers, then looks for
 * a posted message, a quit request and a pending paint, in that order. DefWindowProcA turns system
 * keys and commands into further sent messages, so a window's own procedure sees each stage.
 */
#include "platform/window/MessageApi.h"

#include "platform/window/Broadcast.h"

#include "platform/cursor/CursorTable.h"
#include "platform/input/VirtualKeys.h"
#include "platform/instance/NotifyChannel.h"
#include "platform/window/MessagePump.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/TimerTable.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowManager.h"

#include <algorithm>
#include <chrono>

using Platform::MessagePump;
using Platform::MessageQueue;
using Platform::TimerTable;
using Platform::WindowManager;
using Platform::WindowRecord;

namespace
{
// Registered messages start here and mean the same in different processes, so a broadcast of one
// also goes to the NotifyChannel: 0xC001 does, 0x0400 does not.
constexpr UINT kFirstRegisteredMessage = 0xC000;
// The most milliseconds GetMessageA sleeps before it pumps and looks again.
constexpr int32_t kLongestWait = 10;

uint64_t NowMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Collects the handles before returning, so a caller can run window procedures that create or
// destroy windows while it walks the result.
std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        if (WindowManager::Instance().Read(handle, &record) && !(record.style & WS_CHILD))
            windows.push_back(handle);
    }
    return windows;
}

void QueueDueTimers()
{
    // The callback tells the table whether an earlier tick of the same timer still waits unread in
    // the queue.
    const std::vector<MSG> ticks = TimerTable::Instance().TakeDue(
        NowMs(), [](HWND window, UINT_PTR id)
        { return MessageQueue::Instance().HasTimerMessage(window, id); });
    for (const MSG& tick : ticks)
        MessageQueue::Instance().Post(tick);
}

bool FilterAccepts(UINT message, UINT filterMin, UINT filterMax)
{
    // Two zeros mean no filter. Otherwise both ends count: 0x100 to 0x108 accepts 0x108 but not
    // 0x109.
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// Makes up a paint message from the first matching record that needs one and is visible and not
// minimized. The needsPaint flag is left set, so reading the message is not enough: the same
// window is reported again until its flag is cleared.
bool TakePaint(MSG* message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!FilterAccepts(WM_PAINT, filterMin, filterMax))
        return false;
    for (HWND handle : WindowManager::Instance().Windows())
    {
        if (window != nullptr && window != handle)
            continue;
        WindowRecord record;
        if (WindowManager::Instance().Read(handle, &record) && record.needsPaint &&
            record.visible && !record.minimized)
        {
            *message = MSG{};
            message->hwnd = handle;
            message->message = WM_PAINT;
            return true;
        }
    }
    return false;
}

LRESULT CallProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord record;
    // A window destroyed since its message was queued ends up here too and yields 0.
    if (!WindowManager::Instance().Read(window, &record) || record.proc == nullptr)
        return 0;
    return record.proc(window, message, wParam, lParam);
}

LRESULT SetIcon(HWND window, WPARAM which, LPARAM lParam)
{
    HICON previous = nullptr;
    HICON icon = reinterpret_cast<HICON>(lParam);
    WindowManager::Instance().Change(window,
                                     [&](WindowRecord& record)
                                     {
                                         // Any value other than ICON_BIG lands in the small slot.
                                         HICON& slot =
                                             which == ICON_BIG ? record.bigIcon : record.smallIcon;
                                         previous = slot;
                                         slot = icon;
                                     });
    Platform::CursorImage image;
    // Only the big icon reaches the native window; if the table has no image for it, the native
    // icon stays as it was.
    if (which == ICON_BIG &&
        Platform::CursorTable::Instance().Image(reinterpret_cast<HCURSOR>(icon), &image))
        PlatformSetWindowIcon(window, image.width, image.height, image.pixels.data());
    return reinterpret_cast<LRESULT>(previous);
}
} // namespace

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (message == nullptr)
        return FALSE;
    // Pumping comes first so that fresh input is already queued when Take looks. It can also run
    // window procedures before this call returns, as some translated events are sent rather than
    // posted.
    MessagePump::Instance().Pump();
    QueueDueTimers();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    bool found = MessageQueue::Instance().Take(message, window, filterMin, filterMax, remove);
    // A quit request belongs to no window, so a read limited to one window passes it by and leaves
    // it for a later read. Coming after Take, it also lets matching posted messages out first.
    if (!found && (window == nullptr || window == threadOnly) &&
        FilterAccepts(WM_QUIT, filterMin, filterMax))
        found = MessageQueue::Instance().TakeQuit(message, remove);
    // Paint comes last, so a window that keeps needing it cannot hold back input or timers. A
    // thread-only read skips it, since a paint has a window.
    if (!found && window != threadOnly)
        found = TakePaint(message, window, filterMin, filterMax);
    if (!found)
        return FALSE;
    message->time = static_cast<DWORD>(NowMs());
    message->pt = MessagePump::Instance().CursorPos();
    return TRUE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (message == nullptr)
        return -1;
    for (;;)
    {
        if (PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE))
            return message->message == WM_QUIT ? FALSE : TRUE;
        int64_t wait = TimerTable::Instance().MillisecondsUntilNext(NowMs());
        // No timer (negative) waits the full 10 ms; a timer due now waits 1, one due in 4 waits 4
        // and one due in 250 waits 10.
        wait = wait < 0 ? kLongestWait : std::clamp<int64_t>(wait, 1, kLongestWait);
        // The video thread sleeps on display events, which it alone pumps; other threads sleep
        // until something is posted.
        if (Platform::Video().IsVideoThread())
            Platform::Video().WaitForEvents(static_cast<int32_t>(wait));
        else
            MessageQueue::Instance().Wait(static_cast<int32_t>(wait));
    }
}

BOOL TranslateMessage(const MSG* message)
{
    // Characters already arrive as their own messages from the text input of the display.
    if (message == nullptr)
        return FALSE;
    return message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (message == nullptr)
        return 0;
    // A timer's own procedure travels in lParam. This is tested before the window, because such a
    // timer may have none.
    if (message->message == WM_TIMER && message->lParam != 0)
    {
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(message->lParam);
        proc(message->hwnd, WM_TIMER, message->wParam, static_cast<DWORD>(NowMs()));
        return 0;
    }
    if (message->hwnd == nullptr)
        return 0;
    return CallProc(message->hwnd, message->message, message->wParam, message->lParam);
}

void Platform::PostToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG entry = {};
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    for (HWND handle : TopLevelWindows())
    {
        entry.hwnd = handle;
        MessageQueue::Instance().Post(entry);
    }
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG entry = {};
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    if (window == HWND_BROADCAST)
    {
        Platform::PostToTopLevelWindows(message, wParam, lParam);
        if (message >= kFirstRegisteredMessage)
            Platform::NotifyChannel::Instance().Broadcast(message, wParam, lParam);
        return TRUE;
    }
    // A null window passes and makes a thread message, which DispatchMessageA ignores unless it is
    // a timer with a procedure.
    if (window != nullptr && !WindowManager::Instance().Exists(window))
        return FALSE;
    entry.hwnd = window;
    MessageQueue::Instance().Post(entry);
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST)
    {
        for (HWND handle : TopLevelWindows())
            CallProc(handle, message, wParam, lParam);
        if (message >= kFirstRegisteredMessage)
            Platform::NotifyChannel::Instance().Broadcast(message, wParam, lParam);
        return 0;
    }
    return CallProc(window, message, wParam, lParam);
}

void PostQuitMessage(int32_t exitCode)
{
    MessageQueue::Instance().PostQuit(exitCode);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT:
        {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SYSKEYDOWN:
            // Bit 29 of lParam is set while Alt is held. Alt+F4 becomes SC_CLOSE, then WM_CLOSE,
            // then DestroyWindow; the first two are sent, so the window's procedure can stop the
            // close at either.
            if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29)) != 0)
                SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are not part of the command: 0xF063 still means SC_CLOSE, 0xF060.
            switch (wParam & 0xFFF0)
            {
                case SC_CLOSE:
                    SendMessageA(window, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    ShowWindow(window, SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(window, SW_RESTORE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_SETICON:
            return SetIcon(window, wParam, lParam);
        default:
            return 0;
    }
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (window != nullptr && !WindowManager::Instance().Exists(window))
        return 0;
    // The start time comes from the same clock that QueueDueTimers and GetMessageA compare
    // against.
    return TimerTable::Instance().Set(window, id, elapse, proc, NowMs());
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    // Ticks already queued go as well, or the window would still receive them after the timer is
    // gone.
    MessageQueue::Instance().RemoveTimer(window, id);
    return TimerTable::Instance().Kill(window, id) ? TRUE : FALSE;
}
