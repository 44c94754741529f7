#pragma once

#include "platform/Types.h"

#include <vector>

namespace Platform
{

// Child windows (WS_CHILD) live inside their parent: they have no native window of their own,
// their rectangles are in the parent's client coordinates, and they go with the parent when
// it is destroyed. What they show is drawn into the parent's picture by whoever paints it.

// The window's children, in the order they were made.
std::vector<HWND> ChildrenOf(HWND parent);
// The top-level window a window belongs to: itself when it has no parent.
HWND TopLevelOf(HWND window);
// The window's client rectangle in screen coordinates, through all its parents.
RECT ScreenClientOf(HWND window);
// A child's look changed: its top-level window's picture is to be shown again.
void ChildWindowChanged(HWND window);
// Where input for a top-level window goes once its children are counted: a mouse message to
// the child holding the capture or else to the deepest visible, enabled child under the
// point (with the point in that child's client coordinates); a key message or a wheel turn to
// the focused window when it is a child of this one. Anything else is left as it is.
void RouteToChild(HWND* window, UINT message, LPARAM* lParam);

} // namespace Platform
