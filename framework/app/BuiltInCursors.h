#pragma once

#include "platform/Types.h"

namespace Vela
{

// The application's own 32 x 32 monochrome cursors; the caller destroys them.
// A pointing hand with its hot spot at the fingertip (11, 4).
HCURSOR CreateHandCursor();
// An open hand for dragging, hot spot (15, 10).
HCURSOR CreateDragCursor();

} // namespace Vela
