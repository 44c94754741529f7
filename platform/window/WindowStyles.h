/*
 * Defines the Win32 window and class style bits, show commands and special values as constants
 * with the numbers Windows gives them.
 */
#pragma once

#include "platform/Types.h"

// Window and class styles, show commands and window data slots.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
// Two bits, WS_BORDER | WS_DLGFRAME, so a test for a caption has to compare both: a plain border
// alone also gives a nonzero result with this mask.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;

constexpr DWORD WS_EX_TOPMOST = 0x00000008;

constexpr UINT CS_DBLCLKS = 0x0008;

constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOWMINIMIZED = 2;
constexpr int32_t SW_SHOWMAXIMIZED = 3;
constexpr int32_t SW_SHOWNOACTIVATE = 4;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SW_RESTORE = 9;

// Negative slots name fields of the window itself; in Win32, offsets from zero up address the
// window's extra bytes.
constexpr int32_t GWLP_USERDATA = -21;

// Equals -2147483648, the lowest int32_t, so it cannot be mistaken for a real position.
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000u);

#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<uintptr_t>(0xFFFF)))
