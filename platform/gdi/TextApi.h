#pragma once

// Measuring and drawing text. Strings are Windows-1252 bytes.

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"

BOOL GetTextMetricsA(HDC context, LPTEXTMETRICA metrics);
// The width of the text and the height of the font's cell.
BOOL GetTextExtentPoint32A(HDC context, LPCSTR text, int32_t count, LPSIZE size);

// Draws with the cell's top-left corner at (x, y) into the context's pixels, clipped to its
// clip rectangle and surface; a context without pixels draws nothing.
BOOL TextOutA(HDC context, int32_t x, int32_t y, LPCSTR text, int32_t count);

// Lays text out in a rectangle, or with DT_CALCRECT measures it into the rectangle's right
// and bottom edges. A count of -1 means a terminated string. Handles the alignment, line,
// word-break, clip, external-leading and prefix flags; tabs are not expanded. Returns the
// height of the text, 0 on failure.
int32_t DrawTextExA(HDC context, LPSTR text, int32_t count, LPRECT rect, UINT format,
                    LPDRAWTEXTPARAMS params);
int32_t DrawTextA(HDC context, LPCSTR text, int32_t count, LPRECT rect, UINT format);
