#pragma once

#include "platform/window/WindowTypes.h"

// Mouse cursors: system shapes, cursors from masks and from cursor files, and the pointer.
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Masks are rows of whole 16-bit words, the AND mask first: AND 1 / XOR 0 is transparent,
// AND 0 / XOR 0 black, AND 0 / XOR 1 white, AND 1 / XOR 1 inverts the screen.
HCURSOR CreateCursor(HINSTANCE instance, int32_t hotX, int32_t hotY, int32_t width, int32_t height,
                     const void* andPlane, const void* xorPlane);
HCURSOR LoadCursorFromFileA(LPCSTR fileName);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int32_t ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);
BOOL SetCursorPos(int32_t x, int32_t y);
