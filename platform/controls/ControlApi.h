#pragma once

// The system's standard controls, EDIT and BUTTON, made as child windows of a dialog-like
// window (CreateWindowExA with WS_CHILD, the parent and the control's id in place of a menu),
// and the calls on window text, enabling and colours that go with them. A window that holds
// controls is drawn by this layer: the button-face colour with its controls on it.
//
// EDIT: one line, or several with ES_MULTILINE (wrapped at word breaks, CR LF between
// lines); ES_READONLY lets the text be read and scrolled but not changed; WS_BORDER draws a
// frame and WS_VSCROLL a scroll bar. The user types, deletes, moves the caret, scrolls and
// pastes; at most 32767 characters are typed in.
// BUTTON: a push button (BS_DEFPUSHBUTTON drawn with the heavier default frame). A click, the
// space bar or the Enter key while it has the focus, and BM_CLICK send WM_COMMAND with
// BN_CLICKED and the button's id to the parent; a disabled button sends nothing.

#include "platform/Types.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTypes.h"

// Edit styles and messages.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;

// Button styles, messages and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WORD BN_CLICKED = 0;

// System colours.
constexpr int32_t COLOR_WINDOW = 5;
constexpr int32_t COLOR_WINDOWTEXT = 8;
constexpr int32_t COLOR_BTNFACE = 15;
constexpr int32_t COLOR_BTNSHADOW = 16;
constexpr int32_t COLOR_GRAYTEXT = 17;
constexpr int32_t COLOR_BTNTEXT = 18;
constexpr int32_t COLOR_BTNHIGHLIGHT = 20;
constexpr int32_t COLOR_3DDKSHADOW = 21;

COLORREF GetSysColor(int32_t index);
// A brush of the colour, for a window class's background.
HBRUSH GetSysColorBrush(int32_t index);

// The text of a window: a top-level window's title, a control's contents.
BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most size - 1 characters and a terminating zero; returns the count copied.
int32_t GetWindowTextA(HWND window, LPSTR text, int32_t size);
int32_t GetWindowTextLengthA(HWND window);

// Returns whether the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

HWND GetParent(HWND window);
int32_t GetDlgCtrlID(HWND window);
