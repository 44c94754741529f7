/*
 * Declares the Win32-style structures, callback types and packing helpers that window procedures
 * and their callers share. The helpers put two 16-bit halves into one message parameter and take
 * them out again with their sign.
 */
#pragma once

#include "platform/Types.h"

// Structures, callbacks and packing helpers of the window and message interface.

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

// Pointers to structs that are only declared here, so the compiler refuses to mix one kind of
// handle with another.
typedef struct HMENU__* HMENU;
typedef struct HBRUSH__* HBRUSH;
typedef uint16_t ATOM;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSA
{
    UINT style;
    WNDPROC lpfnWndProc;
    int32_t cbClsExtra;
    int32_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCTA
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, as in Win32; a positional initializer has to
    // follow that order.
    int32_t cy;
    int32_t cx;
    int32_t y;
    int32_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct WINDOWPLACEMENT
{
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// Coordinates travel as signed 16-bit halves, so a captured drag left of the window stays negative.
inline int32_t GET_X_LPARAM(LPARAM value)
{
    // A low half of 0xFFFB comes out as -5; without the 16-bit cast it would be 65531.
    return static_cast<int16_t>(value & 0xFFFF);
}
inline int32_t GET_Y_LPARAM(LPARAM value)
{
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}
inline int16_t GET_WHEEL_DELTA_WPARAM(WPARAM value)
{
    // The high half holds the signed turn and the low half the MK_ bits: 0xFF880000 gives -120.
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}
inline LPARAM MAKELPARAM(int32_t low, int32_t high)
{
    // Each half is cut to 16 bits first, so a negative low value cannot spill into the high half:
    // -5 is stored as 0xFFFB. Values outside -32768 to 32767 do not survive the trip.
    return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
inline WPARAM MAKEWPARAM(int32_t low, int32_t high)
{
    return static_cast<WPARAM>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}

// Resource names may be small integers passed in place of a string.
#define MAKEINTRESOURCEA(id)                                                                       \
    (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
inline bool IS_INTRESOURCE(LPCSTR name)
{
    // Anything below 0x10000 counts as a number, null included, so ask this before reading the
    // name as a string.
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}
