#pragma once

// Device contexts and their drawing state.

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"

// A context without pixels for measuring text. It reports the given screen measures to
// GetDeviceCaps (0 when not given) and 96 dots per inch. Free it with DeleteDC.
HDC PlatformCreateMeasuringDC(int32_t screenWidth = 0, int32_t screenHeight = 0,
                              int32_t screenBitsPerPixel = 0);

// Contexts here are always for measuring: they report the measures of `reference` if given.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC context);

// Returns the previously selected object, or null when either handle is not live.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object);

// The set* calls return the previous value; CLR_INVALID for a context that is not live.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC context, COLORREF color);
COLORREF GetTextColor(HDC context);
COLORREF SetBkColor(HDC context, COLORREF color);
COLORREF GetBkColor(HDC context);
// TRANSPARENT or OPAQUE; returns the previous mode, 0 on failure.
int32_t SetBkMode(HDC context, int32_t mode);
int32_t GetBkMode(HDC context);

// Narrows where the context draws to its current clip rectangle within this one. Returns
// NULLREGION, SIMPLEREGION or RGN_ERROR.
int32_t IntersectClipRect(HDC context, int32_t left, int32_t top, int32_t right, int32_t bottom);

int32_t GetDeviceCaps(HDC context, int32_t index);
