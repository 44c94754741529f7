/*
 * Remembers one window handle and works out that window's client area in screen coordinates, for
 * blits to be cut against. A null handle is accepted and detaches the window. ClipRect asks about
 * the window anew each time, since it can go away after SetHWnd accepted it.
 */
#include "platform/ddraw/DirectDrawClipperObject.h"

#include "platform/window/WindowApi.h"

namespace Platform
{

HRESULT DirectDrawClipperObject::SetHWnd(DWORD /*flags*/, HWND window)
{
    if (window != nullptr && !IsWindow(window))
        return DDERR_INVALIDPARAMS;
    mWindow = window;
    return DD_OK;
}

HRESULT DirectDrawClipperObject::GetHWnd(HWND* window)
{
    if (window == nullptr)
        return DDERR_INVALIDPARAMS;
    *window = mWindow;
    return DD_OK;
}

bool DirectDrawClipperObject::ClipRect(RECT* rect) const
{
    // Read once, so that both window calls use the same handle even if SetHWnd runs meanwhile.
    const HWND window = mWindow;
    RECT client;
    if (window == nullptr || !GetClientRect(window, &client))
        return false;
    // A 640 by 480 client area whose corner lies at (100, 50) on the screen gives {100, 50, 740,
    // 530}.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    *rect = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return true;
}

} // namespace Platform
