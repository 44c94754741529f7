/*
 * Turns mouse and keyboard messages into a push button's pressed look and a WM_COMMAND to its
 * parent. Messages go first through the handling common to controls, and what is left is treated
 * here. Per-window state lives in ControlStates: mouseDown says that a mouse press began on this
 * button, pressed says how it looks now. A mouse click needs both press and release on the button,
 * with the capture keeping the messages coming while the pointer is outside.
 */
#include "platform/controls/ButtonControl.h"

#include "platform/controls/ControlApi.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ControlState.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowManager.h"

namespace Platform
{

namespace
{
void SetPressed(HWND window, bool pressed)
{
    // The old value is picked up inside Change, so the window is reported as changed only when the
    // look really differs, not on every mouse move.
    bool before = false;
    ControlStates::Instance().Change(window,
                                     [&](ControlState& s)
                                     {
                                         before = s.pressed;
                                         s.pressed = pressed;
                                     });
    if (before != pressed)
        ControlChanged(window);
}

// Tells the parent; a disabled button tells nothing.
void Click(HWND window)
{
    WindowRecord record;
    if (!WindowManager::Instance().Read(window, &record) || (record.style & WS_DISABLED))
        return;
    ControlChanged(window);
    SendMessageA(record.parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<int32_t>(record.controlId), BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

bool Inside(HWND window, LPARAM lParam)
{
    RECT client;
    GetClientRect(window, &client);
    // Coordinates are signed: under capture the pointer may be left of or above the button, giving
    // negative values.
    const int32_t x = GET_X_LPARAM(lParam);
    const int32_t y = GET_Y_LPARAM(lParam);
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}
} // namespace

LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A button destroyed in mid-press must give the capture back, or mouse input would stay tied
    // to a window that is gone.
    if (message == WM_DESTROY && GetCapture() == window)
        ReleaseCapture();
    LRESULT result = 0;
    if (CommonControlMessage(window, message, wParam, &result))
        return result;
    switch (message)
    {
        case WM_SETTEXT:
        case WM_ENABLE:
            ControlChanged(window);
            return TRUE;
        case WM_GETTEXT:
            return GetWindowTextA(window, reinterpret_cast<LPSTR>(lParam),
                                  static_cast<int32_t>(wParam));
        case WM_GETTEXTLENGTH:
            return GetWindowTextLengthA(window);
        case WM_LBUTTONDOWN:
            SetFocus(window);
            SetCapture(window);
            ControlStates::Instance().Change(window, [](ControlState& s) { s.mouseDown = true; });
            SetPressed(window, true);
            return 0;
        case WM_MOUSEMOVE:
        {
            ControlState state;
            // Dragging out lifts the button and dragging back presses it again; moves without a
            // press begun here change nothing.
            if (ControlStates::Instance().Read(window, &state) && state.mouseDown)
                SetPressed(window, Inside(window, lParam));
            return 0;
        }
        case WM_LBUTTONUP:
        {
            ControlState state;
            // Copied before mouseDown is cleared, because the click decision below needs the old
            // value.
            ControlStates::Instance().Read(window, &state);
            ControlStates::Instance().Change(window, [](ControlState& s) { s.mouseDown = false; });
            if (GetCapture() == window)
                ReleaseCapture();
            // The button is back at rest before Click, which runs the parent's handler within this
            // call.
            SetPressed(window, false);
            if (state.mouseDown && Inside(window, lParam))
                Click(window);
            return 0;
        }
        case WM_KEYDOWN:
            // Space only presses and clicks on release, while Return clicks at once.
            if (wParam == static_cast<WPARAM>(VK_SPACE))
                SetPressed(window, true);
            else if (wParam == static_cast<WPARAM>(VK_RETURN))
                Click(window);
            return 0;
        case WM_KEYUP:
        {
            ControlState state;
            ControlStates::Instance().Read(window, &state);
            // Without the pressed check, a space bar pushed down in another window and released
            // here would click.
            if (wParam == static_cast<WPARAM>(VK_SPACE) && state.pressed)
            {
                SetPressed(window, false);
                Click(window);
            }
            return 0;
        }
        case BM_CLICK:
            Click(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace Platform
