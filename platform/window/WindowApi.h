#pragma once

#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTypes.h"

// Top-level windows: classes, creation, placement, focus, capture and painting.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int32_t x,
                     int32_t y, int32_t width, int32_t height, HWND parent, HMENU menu,
                     HINSTANCE instance, LPVOID param);
inline HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int32_t x, int32_t y,
                          int32_t width, int32_t height, HWND parent, HMENU menu,
                          HINSTANCE instance, LPVOID param)
{
    return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                           instance, param);
}
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LONG_PTR SetWindowLongPtrA(HWND window, int32_t index, LONG_PTR value);
LONG_PTR GetWindowLongPtrA(HWND window, int32_t index);

BOOL ShowWindow(HWND window, int32_t command);
BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL GetCursorPos(LPPOINT point);
// Ours: waits until the pointer is elsewhere on the screen than seen, or the time is up; TRUE
// when it moved. Lets a thread that follows the pointer sleep while it is still.
BOOL WaitForCursorMove(const POINT& seen, DWORD milliseconds);
HWND WindowFromPoint(POINT point);

HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);

// Sets the big window icon straight from 0xAARRGGBB pixels, row by row.
BOOL PlatformSetWindowIcon(HWND window, int32_t width, int32_t height, const uint32_t* pixels);
