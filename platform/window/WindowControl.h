#pragma once

#include "platform/Types.h"

namespace Platform
{
// Shows a window over the whole display (scaled to it) while a display object owns the screen.
void SetWindowFullScreen(HWND window, bool fullScreen);
} // namespace Platform
