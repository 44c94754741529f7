#pragma once

#include "platform/Types.h"

namespace Platform
{
// Lets other parts of the layer give up what they hold for a window once it is destroyed.
using WindowDestroyedHandler = void (*)(HWND window);
// A handler added twice still runs once.
void WatchWindowDestroy(WindowDestroyedHandler handler);
// Called by DestroyWindow after the window is gone.
void NotifyWindowDestroyed(HWND window);
} // namespace Platform
