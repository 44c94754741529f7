#pragma once

// Logical fonts and the handles of drawing objects.

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"

// Every face name draws with one sans-serif family; weights of 700 and more use its bold
// style and italic requests its oblique one. A negative height is a character height, a
// positive one a cell height. Escapement and orientation are kept but do not rotate text.
HFONT CreateFontA(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                  int32_t weight, DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);

HGDIOBJ GetStockObject(int32_t index);
// For a font, copies up to `size` bytes of its LOGFONTA and returns the count; with no
// buffer returns the size needed; 0 for a handle that is not live.
int32_t GetObjectA(HGDIOBJ object, int32_t size, LPVOID buffer);
// A font still selected into a context is released when it is deselected.
BOOL DeleteObject(HGDIOBJ object);
