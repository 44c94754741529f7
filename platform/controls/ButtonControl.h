/*
 * Declares the window procedure that gives push buttons their behaviour.
 */
#pragma once

#include "platform/window/WindowTypes.h"

namespace Platform
{
LRESULT ButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace Platform
