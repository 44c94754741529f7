/*
 * Answers system colour queries and reads or changes a window's title, enabled state, parent and
 * control id. These properties live in WindowManager's records: readers take a copy, and changes
 * are made in a callback. Setters update the record first and only then send the window its
 * message and report the change, so handlers already see the new value. Unknown windows give
 * FALSE, 0 or null.
 */
#include "platform/controls/ControlApi.h"

#include "platform/window/ChildWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/MessagePump.h"
#include "platform/window/WindowManager.h"

#include <algorithm>
#include <cstring>

using Platform::WindowManager;
using Platform::WindowRecord;

COLORREF GetSysColor(int32_t index)
{
    switch (index)
    {
        case COLOR_WINDOW:
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_BTNFACE:
            return RGB(212, 208, 200);
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
            return RGB(128, 128, 128);
        case COLOR_3DDKSHADOW:
            return RGB(64, 64, 64);
        // Any index not listed above comes out black.
        default:
            return RGB(0, 0, 0);
    }
}

HBRUSH GetSysColorBrush(int32_t index)
{
    // The handle is the index plus one, the Windows convention for colour brushes, so that index 0
    // does not become a null brush.
    return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1));
}

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    // A null text sets an empty title, and WM_SETTEXT then carries a valid pointer to this copy.
    const std::string value = text != nullptr ? text : "";
    if (!WindowManager::Instance().Change(window, [&](WindowRecord& r) { r.title = value; }))
        return FALSE;
    Platform::MessagePump::Instance().Sync(window);
    // Controls hear of it, to put their caret and scrolling right.
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
    Platform::ChildWindowChanged(window);
    return TRUE;
}

int32_t GetWindowTextA(HWND window, LPSTR text, int32_t size)
{
    WindowRecord record;
    if (text == nullptr || size <= 0 || !WindowManager::Instance().Read(window, &record))
        return 0;
    // Leaves room for the ending zero: a size of 5 copies "Cont" from "Continue" and returns 4.
    const size_t length = std::min(record.title.size(), static_cast<size_t>(size - 1));
    std::memcpy(text, record.title.data(), length);
    text[length] = '\0';
    return static_cast<int32_t>(length);
}

int32_t GetWindowTextLengthA(HWND window)
{
    WindowRecord record;
    if (!WindowManager::Instance().Read(window, &record))
        return 0;
    return static_cast<int32_t>(record.title.size());
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    bool wasDisabled = false;
    if (!WindowManager::Instance().Change(window,
                                          [&](WindowRecord& r)
                                          {
                                              wasDisabled = (r.style & WS_DISABLED) != 0;
                                              if (enable)
                                                  r.style &= ~WS_DISABLED;
                                              else
                                                  r.style |= WS_DISABLED;
                                          }))
        return FALSE;
    // True only on a real change: a disabled window being enabled, or an enabled one being
    // disabled. Repeating the current state sends no message.
    if (wasDisabled == (enable != FALSE))
    {
        // A disabled window must not keep the keyboard; the focus is dropped before the window
        // hears WM_ENABLE.
        if (!enable && WindowManager::Instance().Focus() == window)
            WindowManager::Instance().SetFocus(nullptr);
        SendMessageA(window, WM_ENABLE, enable, 0);
        Platform::ChildWindowChanged(window);
    }
    // Reports the state before the call, not success: TRUE means the window was disabled.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    WindowRecord record;
    return WindowManager::Instance().Read(window, &record) && !(record.style & WS_DISABLED) ? TRUE
                                                                                            : FALSE;
}

HWND GetParent(HWND window)
{
    WindowRecord record;
    return WindowManager::Instance().Read(window, &record) ? record.parent : nullptr;
}

int32_t GetDlgCtrlID(HWND window)
{
    WindowRecord record;
    // The 0 for an unknown window looks the same as a control whose id is 0.
    return WindowManager::Instance().Read(window, &record) ? static_cast<int32_t>(record.controlId)
                                                           : 0;
}
