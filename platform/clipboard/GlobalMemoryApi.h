#pragma once

#include "platform/Types.h"

// Movable memory blocks handed to and taken from the clipboard.
typedef HANDLE HGLOBAL;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block is still locked after this call.
BOOL GlobalUnlock(HGLOBAL memory);
size_t GlobalSize(HGLOBAL memory);
// Null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL memory);
