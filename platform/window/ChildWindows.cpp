/*
 * Works out the tree of child windows from the parent handle in each window's record, and uses it
 * to place windows on the screen and to send input to the right child. No tree is stored: walks
 * upward follow parent handles, and walks downward filter the manager's whole window list. Since a
 * child's rectangles are relative to its parent's client area, each level crossed shifts the
 * coordinates by that client area's corner.
 */
#include "platform/window/ChildWindows.h"

#include "platform/desktop/EmulatedScreen.h"
#include "platform/window/MessagePump.h"
#include "platform/window/WindowManager.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"

namespace Platform
{

namespace
{
bool IsDescendant(HWND window, HWND ancestor)
{
    // The test begins with the parent, so a window does not count as its own descendant.
    WindowRecord record;
    while (window != nullptr && WindowManager::Instance().Read(window, &record))
    {
        if (record.parent == ancestor)
            return true;
        window = record.parent;
    }
    return false;
}

bool Contains(const RECT& rect, int32_t x, int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The deepest visible, enabled child of `window` under the point (in the window's client
// coordinates), or the window itself; the point comes back in the result's coordinates.
HWND ChildAt(HWND window, int32_t* x, int32_t* y)
{
    const std::vector<HWND> children = ChildrenOf(window);
    // Later children lie on top of earlier ones.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
    {
        WindowRecord record;
        // Hit against the outer rectangle, so a point on the child's border counts and may become
        // negative in its client coordinates.
        if (!WindowManager::Instance().Read(*child, &record) || !record.visible ||
            !Contains(record.outer, *x, *y))
            continue;
        // A disabled child still covers what lies under it: the search ends at the parent, with
        // the point unchanged, and lower siblings are not tried.
        if (record.style & WS_DISABLED)
            return window;
        *x -= record.client.left;
        *y -= record.client.top;
        // The point is now relative to the child, as its own children's rectangles are: (50, 40)
        // with a client corner at (20, 10) has become (30, 30).
        return ChildAt(*child, x, y);
    }
    return window;
}
} // namespace

std::vector<HWND> ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    if (parent == nullptr)
        return children;
    // Keeps the manager's order, which ChildAt relies on for stacking.
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        if (WindowManager::Instance().Read(handle, &record) && record.parent == parent)
            children.push_back(handle);
    }
    return children;
}

HWND TopLevelOf(HWND window)
{
    WindowRecord record;
    while (WindowManager::Instance().Read(window, &record) && record.parent != nullptr)
        window = record.parent;
    return window;
}

RECT ScreenClientOf(HWND window)
{
    RECT result = {0, 0, 0, 0};
    WindowRecord record;
    // A window that cannot be read gives an empty rectangle at the origin.
    if (!WindowManager::Instance().Read(window, &record))
        return result;
    result = record.client;
    HWND parent = record.parent;
    // Each ancestor adds its client corner: a left edge of 20 in a parent at 100 becomes 120.
    // Width and height stay the same.
    while (parent != nullptr && WindowManager::Instance().Read(parent, &record))
    {
        result.left += record.client.left;
        result.right += record.client.left;
        result.top += record.client.top;
        result.bottom += record.client.top;
        parent = record.parent;
    }
    return result;
}

void ChildWindowChanged(HWND /*window*/)
{
    EmulatedScreen::Instance().MarkDirty();
    MessagePump::Instance().RequestPresent();
}

void RouteToChild(HWND* window, UINT message, LPARAM* lParam)
{
    WindowManager& windows = WindowManager::Instance();
    const bool key = message >= WM_KEYDOWN && message <= WM_SYSCHAR;
    if (key || message == WM_MOUSEWHEEL)
    {
        const HWND focus = windows.Focus();
        // Focus outside this window's children leaves the message with the top-level window.
        // lParam is not converted, for the wheel either.
        if (focus != nullptr && IsDescendant(focus, *window))
            *window = focus;
        return;
    }
    const bool mouse = message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
    if (!mouse)
        return;
    int32_t x = GET_X_LPARAM(*lParam);
    int32_t y = GET_Y_LPARAM(*lParam);
    const HWND capture = windows.Capture();
    HWND target = *window;
    // Capture wins over position, so a drag keeps reaching its child after the pointer leaves it.
    if (capture != nullptr && IsDescendant(capture, *window))
    {
        const RECT top = ScreenClientOf(*window);
        const RECT inner = ScreenClientOf(capture);
        // Goes through screen coordinates: x = 10 in a window at 100 is 110 on the screen, or -20
        // in a child at 130.
        x += top.left - inner.left;
        y += top.top - inner.top;
        target = capture;
    }
    else
        target = ChildAt(*window, &x, &y);
    // No child took the message, so lParam stays exactly as it came.
    if (target == *window)
        return;
    *window = target;
    *lParam = MAKELPARAM(x, y);
}

} // namespace Platform
