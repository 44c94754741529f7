/*
 * Supplies the Windows-style names that the framework's interfaces use, built on standard
 * fixed-width types. Integers keep their 32 bits even where the compiler's long has 64, while
 * message parameters and handles follow the pointer's width. Small inline functions pack and
 * unpack words and colours and test result codes.
 */
#pragma once

// Basic types and values of the interfaces the framework is written against.
// Widths are fixed: a 32-bit value is 32 bits on every build.

#include <cstddef>
#include <cstdint>

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef int32_t INT;
typedef int32_t HRESULT;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
// Pointer-sized, so that a pointer passed through a message parameter keeps all its bits.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef void* HANDLE;

// Each tag names a struct of its own, so the compiler refuses to pass a window where an instance
// is expected.
typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HKEY__* HKEY;

// Only ever passed as null: objects get default security.
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr DWORD MAX_PATH = 260;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The cast turns the set top bit into a negative number, which is what FAILED tests.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

// S_FALSE is 1 and so counts as success; comparing with S_OK alone gives another answer.
inline bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline bool FAILED(HRESULT result) { return result < 0; }

inline WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HIWORD(uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline DWORD MAKELONG(WORD low, WORD high)
{
    // Low 0x1234 and high 0xABCD give 0xABCD1234.
    return static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
}

typedef DWORD COLORREF;
inline COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    // Red is the lowest byte: RGB(255, 128, 0) is 0x000080FF.
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
inline BYTE GetRValue(COLORREF color) { return static_cast<BYTE>(color & 0xFF); }
inline BYTE GetGValue(COLORREF color) { return static_cast<BYTE>((color >> 8) & 0xFF); }
inline BYTE GetBValue(COLORREF color) { return static_cast<BYTE>((color >> 16) & 0xFF); }

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT
{
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE
{
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

typedef struct HDC__* HDC;
typedef struct HGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HFONT;
typedef struct HCURSOR__* HCURSOR;
typedef struct HICON__* HICON;
