/*
 * Implements the window calls on top of the shared records in WindowManager: queries work on a
 * copy of a record, and changes go through Change with a small function that edits it. Calls that
 * alter a top-level window update the record first, then sync the native window and ask for a
 * present, so that message handlers already see the new state. Creation and ShowWindow report
 * child windows through ChildWindowChanged instead. DestroyWindow takes apart everything that
 * hangs on a handle, and creation uses it too when WM_CREATE refuses the window.
 */
#include "platform/window/WindowApi.h"

#include "platform/window/ChildWindows.h"
#include "platform/cursor/CursorTable.h"
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/window/MessageApi.h"
#include "platform/window/MessagePump.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PresentedFrames.h"
#include "platform/window/TimerTable.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowDestroyWatch.h"
#include "platform/window/WindowFrame.h"
#include "platform/window/WindowManager.h"

using Platform::MessagePump;
using Platform::WindowManager;
using Platform::WindowRecord;

namespace
{
constexpr int32_t kDefaultPosition = 64;

bool ReadWindow(HWND window, WindowRecord* record)
{
    return WindowManager::Instance().Read(window, record);
}

// Packs the width into the low word and the height into the high word, as WM_SIZE carries them:
// 640 x 480 gives 0x01E00280. Each is cut to 16 bits.
LPARAM ClientSize(const WindowRecord& record)
{
    return MAKELPARAM(record.client.right - record.client.left,
                      record.client.bottom - record.client.top);
}
} // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    // Classes are found by their text name, so an atom in place of the name is refused, as is a
    // class without a window procedure.
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpfnWndProc == nullptr)
        return 0;
    Platform::WindowClassInfo info;
    info.name = windowClass->lpszClassName;
    info.style = windowClass->style;
    info.proc = windowClass->lpfnWndProc;
    info.icon = windowClass->hIcon;
    return WindowManager::Instance().RegisterClass(info);
}

// Builds the record, adds it, then sends WM_CREATE, WM_SIZE and WM_MOVE before the window is
// shown. Returns null for an unknown class, a child without a living parent, a WM_CREATE answer of
// -1, or a window that is gone after WM_CREATE.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HWND parent, HMENU menu,
                     HINSTANCE instance, LPVOID param)
{
    Platform::WindowClassInfo info;
    if (className == nullptr || IS_INTRESOURCE(className) ||
        !WindowManager::Instance().FindClass(className, &info))
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // Only a child needs a living parent; for a top-level window the parent goes into the
    // CREATESTRUCTA but not into the record.
    if (child && !WindowManager::Instance().Exists(parent))
        return nullptr;
    // The thread that makes the first window runs the display from then on.
    Platform::Video().Start();
    // A default x replaces y as well, whatever y was given; a default width does the same to the
    // height.
    if (x == CW_USEDEFAULT)
        x = y = kDefaultPosition;
    if (width == CW_USEDEFAULT)
    {
        width = 640;
        height = 480;
    }
    WindowRecord record;
    record.className = info.name;
    record.title = windowName != nullptr ? windowName : "";
    record.proc = info.proc;
    record.classStyle = info.style;
    record.style = style;
    record.exStyle = exStyle;
    record.outer = {x, y, x + width, y + height};
    // The given size is the outer one. A captioned window of 640 x 480 at (64, 64) gets the client
    // area (67, 86) to (701, 541), which is 634 x 455.
    record.client = Platform::WindowFrame::ClientOf(record.outer, style, exStyle);
    record.visible = (style & WS_VISIBLE) != 0;
    record.needsPaint = record.visible;
    if (child)
    {
        record.parent = parent;
        // For a child the menu argument carries its control id, not a menu.
        record.controlId = reinterpret_cast<UINT_PTR>(menu);
    }
    const HWND window = WindowManager::Instance().Add(record);

    // The structure lists height before width and y before x. It lives on this stack frame, so a
    // handler must not keep the pointer.
    CREATESTRUCTA create = {
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // The record is already added, so the handler can use the handle. A refusal goes through
    // DestroyWindow, so the window still gets WM_DESTROY.
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
    {
        DestroyWindow(window);
        return nullptr;
    }
    // The handler may have moved or destroyed the window, so the record is read again before its
    // size and position are sent.
    if (!ReadWindow(window, &record))
        return nullptr;
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, ClientSize(record));
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(record.client.left, record.client.top));
    if (child)
        Platform::ChildWindowChanged(window);
    else if (record.visible)
    {
        WindowManager::Instance().SetForeground(window);
        MessagePump::Instance().Sync(window);
        MessagePump::Instance().RequestPresent();
        MessagePump::Instance().PresentNow();
    }
    return window;
}

// Sends WM_DESTROY while the record still exists, so that the handler can use the handle, and only
// then drops what belongs to the window. The record goes near the end, and the watchers run last.
BOOL DestroyWindow(HWND window)
{
    if (!WindowManager::Instance().Exists(window))
        return FALSE;
    // Children go first, each with its own children, so they are already gone when the parent
    // handles WM_DESTROY.
    for (HWND child : Platform::ChildrenOf(window))
        DestroyWindow(child);
    SendMessageA(window, WM_DESTROY, 0, 0);
    // Checked after WM_DESTROY, so a capture taken by the handler is given up too.
    if (WindowManager::Instance().Capture() == window)
        ReleaseCapture();
    Platform::Video().DestroyWindow(window);
    // Timers go before the queued messages, so that TakeDue makes no new tick for the window once
    // its messages are removed.
    Platform::TimerTable::Instance().KillWindow(window);
    Platform::MessageQueue::Instance().RemoveWindow(window);
    Platform::PresentedFrames::Instance().Forget(window);
    WindowManager::Instance().Remove(window);
    Platform::NotifyWindowDestroyed(window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return WindowManager::Instance().Exists(window) ? TRUE : FALSE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int32_t index, LONG_PTR value)
{
    LONG_PTR previous = 0;
    // User data is the one slot kept; another index stores nothing. The 0 returned then looks the
    // same as a previous value of 0.
    if (index != GWLP_USERDATA)
        return 0;
    WindowManager::Instance().Change(window,
                                     [&](WindowRecord& record)
                                     {
                                         previous = record.userData;
                                         record.userData = value;
                                     });
    return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int32_t index)
{
    WindowRecord record;
    if (index != GWLP_USERDATA || !ReadWindow(window, &record))
        return 0;
    return record.userData;
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives FALSE. A child returns early, without a WM_SIZE or a native sync.
BOOL ShowWindow(HWND window, int32_t command)
{
    WindowRecord before;
    if (!ReadWindow(window, &before))
        return FALSE;
    bool restored = false;
    bool minimized = false;
    WindowManager::Instance().Change(
        window,
        [&](WindowRecord& record)
        {
            switch (command)
            {
                case SW_HIDE:
                    record.visible = false;
                    break;
                case SW_MINIMIZE:
                case SW_SHOWMINIMIZED:
                    record.visible = true;
                    // Taken before the flag is set, so minimizing a window twice sends WM_SIZE
                    // once.
                    minimized = !record.minimized;
                    record.minimized = true;
                    break;
                default:
                    record.visible = true;
                    // SW_SHOW leaves a minimized window minimized; just these two commands bring
                    // it back.
                    if (record.minimized && (command == SW_RESTORE || command == SW_SHOWNORMAL))
                    {
                        record.minimized = false;
                        restored = true;
                    }
                    break;
            }
            // A hidden or minimized window has nothing to paint, so a pending request is dropped
            // as well.
            record.needsPaint = record.visible && !record.minimized;
        });
    if (before.style & WS_CHILD)
    {
        Platform::ChildWindowChanged(window);
        return before.visible ? TRUE : FALSE;
    }
    // Other showing commands make the window visible without taking the foreground.
    if (command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE)
        WindowManager::Instance().SetForeground(window);
    MessagePump::Instance().Sync(window);
    MessagePump::Instance().RequestPresent();
    WindowRecord after;
    ReadWindow(window, &after);
    if (minimized)
        SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    if (restored)
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, ClientSize(after));
    MessagePump::Instance().PresentNow();
    return before.visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND window)
{
    WindowRecord record;
    return ReadWindow(window, &record) && record.minimized ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    WindowRecord record;
    return ReadWindow(window, &record) && record.visible ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND window)
{
    if (!WindowManager::Instance().Exists(window))
        return FALSE;
    WindowManager::Instance().SetForeground(window);
    Platform::Video().Raise(window);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return WindowManager::Instance().Foreground();
}

HWND SetFocus(HWND window)
{
    const HWND previous = WindowManager::Instance().Focus();
    // Null passes this check, while an unknown handle leaves the focus as it was. The null
    // returned for it can also mean that nothing had the focus before.
    if (window != nullptr && !WindowManager::Instance().Exists(window))
        return nullptr;
    WindowManager::Instance().SetFocus(window);
    return previous;
}

HWND GetFocus()
{
    return WindowManager::Instance().Focus();
}

// Takes an outer rectangle and derives the client area from it. The repaint flag is ignored: a
// visible window is marked for painting in either case.
BOOL MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, BOOL /*repaint*/)
{
    WindowRecord before;
    if (!ReadWindow(window, &before))
        return FALSE;
    WindowManager::Instance().Change(window,
                                     [&](WindowRecord& record)
                                     {
                                         record.outer = {x, y, x + width, y + height};
                                         record.client = Platform::WindowFrame::ClientOf(
                                             record.outer, record.style, record.exStyle);
                                         record.needsPaint = record.visible;
                                     });
    WindowRecord after;
    ReadWindow(window, &after);
    MessagePump::Instance().Sync(window);
    MessagePump::Instance().RequestPresent();
    // Each message goes out only for a real change, so a window moved at the same size gets
    // WM_MOVE alone. When both apply, WM_MOVE comes first.
    if (after.client.left != before.client.left || after.client.top != before.client.top)
        SendMessageA(window, WM_MOVE, 0, MAKELPARAM(after.client.left, after.client.top));
    if (ClientSize(after) != ClientSize(before))
        SendMessageA(window, WM_SIZE, SIZE_RESTORED, ClientSize(after));
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

// The menu flag is ignored, so no room is added for a menu bar.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL /*menu*/, DWORD exStyle)
{
    if (rect == nullptr)
        return FALSE;
    Platform::WindowFrame::Adjust(*rect, style, exStyle);
    return TRUE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    WindowRecord record;
    if (placement == nullptr || !ReadWindow(window, &record))
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    // A hidden window that is not minimized also reports SW_SHOWNORMAL.
    placement->showCmd = record.minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // ShowWindow does not touch the outer rectangle when it minimizes, so this is still the place
    // the window returns to.
    placement->rcNormalPosition = record.outer;
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    WindowRecord record;
    if (rect == nullptr || !ReadWindow(window, &record))
        return FALSE;
    *rect = {0, 0, record.client.right - record.client.left,
             record.client.bottom - record.client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    WindowRecord record;
    if (rect == nullptr || !ReadWindow(window, &record))
        return FALSE;
    *rect = record.outer;
    return TRUE;
}

// The record holds the client area in screen coordinates, so adding its corner is enough;
// ScreenToClient subtracts the same corner.
BOOL ClientToScreen(HWND window, LPPOINT point)
{
    WindowRecord record;
    if (point == nullptr || !ReadWindow(window, &record))
        return FALSE;
    point->x += record.client.left;
    point->y += record.client.top;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    WindowRecord record;
    if (point == nullptr || !ReadWindow(window, &record))
        return FALSE;
    point->x -= record.client.left;
    point->y -= record.client.top;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr)
        return FALSE;
    *point = MessagePump::Instance().CursorPos();
    return TRUE;
}

BOOL WaitForCursorMove(const POINT& seen, DWORD milliseconds)
{
    return MessagePump::Instance().WaitForCursorMove(seen, std::chrono::milliseconds(milliseconds))
               ? TRUE
               : FALSE;
}

// Looks at visible top-level windows that are not minimized. A window that holds the point and is
// marked as having the mouse inside wins at once; the first other hit is kept as a fallback.
HWND WindowFromPoint(POINT point)
{
    HWND candidate = nullptr;
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        if (!ReadWindow(handle, &record) || !record.visible || record.minimized ||
            (record.style & WS_CHILD))
            continue;
        const RECT& r = record.outer;
        // Right and bottom edges lie outside: a window from 64 to 704 holds x = 64 but not x =
        // 704.
        if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom)
            continue;
        // The pointer may lie over another program's window that covers ours.
        if (record.mouseInside)
            return handle;
        if (candidate == nullptr)
            candidate = handle;
    }
    // Without a real display no other program can cover the window, so the fallback counts. With
    // one, a hit without the mouse inside gives null.
    return Platform::Video().IsHeadless() ? candidate : nullptr;
}

HWND SetCapture(HWND window)
{
    const HWND previous = WindowManager::Instance().Capture();
    // Null or an unknown handle does not end a capture; ReleaseCapture does that.
    if (!WindowManager::Instance().Exists(window))
        return previous;
    WindowManager::Instance().SetCapture(window);
    Platform::Video().CaptureMouse(true);
    return previous;
}

BOOL ReleaseCapture()
{
    WindowManager::Instance().SetCapture(nullptr);
    Platform::Video().CaptureMouse(false);
    return TRUE;
}

HWND GetCapture()
{
    return WindowManager::Instance().Capture();
}

// Hands out the whole client area as the part to paint, since InvalidateRect keeps no rectangle.
// The device context comes from GetDC and goes back in EndPaint, so the two calls must be paired.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowRecord record;
    if (paint == nullptr || !ReadWindow(window, &record))
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = GetDC(window);
    paint->rcPaint = {0, 0, record.client.right - record.client.left,
                      record.client.bottom - record.client.top};
    // Cleared before the caller draws, so an InvalidateRect made while painting still asks for
    // another paint.
    WindowManager::Instance().Change(window, [](WindowRecord& r) { r.needsPaint = false; });
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint != nullptr)
        ReleaseDC(window, paint->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* /*rect*/, BOOL /*erase*/)
{
    if (window == nullptr)
    {
        // A null window stands for all windows, so each one is marked in turn.
        for (HWND handle : WindowManager::Instance().Windows())
            InvalidateRect(handle, nullptr, FALSE);
        return TRUE;
    }
    return WindowManager::Instance().Change(window, [](WindowRecord& r) { r.needsPaint = true; })
               ? TRUE
               : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    WindowRecord record;
    if (!ReadWindow(window, &record))
        return FALSE;
    // Sends WM_PAINT directly instead of leaving it to the queue. The flag stays set if the
    // handler does not call BeginPaint.
    if (record.needsPaint && record.visible)
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

// Expects width x height pixels without gaps between rows, at most 1024 each way, and returns
// FALSE for an unknown window.
BOOL PlatformSetWindowIcon(HWND window, int32_t width, int32_t height, const uint32_t* pixels)
{
    if (width <= 0 || height <= 0 || width > 1024 || height > 1024 || pixels == nullptr)
        return FALSE;
    const bool known = WindowManager::Instance().Change(
        window,
        [&](WindowRecord& record)
        {
            // The pixels are copied, so the caller may free its own at once. Copies of the record
            // share this one constant block.
            record.iconPixels = std::make_shared<const std::vector<uint32_t>>(
                pixels, pixels + static_cast<size_t>(width) * height);
            record.iconWidth = width;
            record.iconHeight = height;
            // Goes up with each new icon, so a replacement of the same size can still be told
            // apart.
            ++record.iconSerial;
        });
    if (known)
        MessagePump::Instance().Sync(window);
    return known ? TRUE : FALSE;
}
