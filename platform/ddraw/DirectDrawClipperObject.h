#pragma once

#include "platform/com/CountedObject.h"
#include "platform/ddraw/DirectDrawInterfaces.h"

#include <atomic>

namespace Platform
{

// Limits blits onto the screen to the client area of its window.
class DirectDrawClipperObject : public CountedObject<IDirectDrawClipper>
{
public:
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT GetHWnd(HWND* window) override;

    // The window's client area in screen coordinates; false without a live window.
    bool ClipRect(RECT* rect) const;

private:
    std::atomic<HWND> mWindow{nullptr};
};

} // namespace Platform
