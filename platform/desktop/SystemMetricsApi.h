#pragma once

#include "platform/Types.h"

// Screen metrics, system parameters and the screen's device context.
constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t SM_CYCAPTION = 4;
constexpr int32_t SM_CXDLGFRAME = 7;
constexpr int32_t SM_CYDLGFRAME = 8;
constexpr int32_t SM_CXFULLSCREEN = 16;
constexpr int32_t SM_CYFULLSCREEN = 17;

constexpr UINT SPI_GETSCREENSAVETIMEOUT = 0x000E;
constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;
constexpr UINT SPI_SETSCREENSAVEACTIVE = 0x0011;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_SETSCREENSAVERRUNNING = 0x0061;
constexpr UINT SPI_GETSCREENSAVERRUNNING = 0x0072;

int32_t GetSystemMetrics(int32_t index);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// A device context of the screen (or of a window on it) for measuring: GetDeviceCaps gives the
// screen's size and depth and 96 dots per inch. Nothing is drawn through it.
HDC GetDC(HWND window);
int32_t ReleaseDC(HWND window, HDC dc);
