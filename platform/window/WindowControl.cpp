/*
 * Stores the full-screen flag in the window's record, then syncs the native window and asks for a
 * present; an unknown window is left alone.
 */
#include "platform/window/WindowControl.h"

#include "platform/window/MessagePump.h"
#include "platform/window/WindowManager.h"

namespace Platform
{

void SetWindowFullScreen(HWND window, bool fullScreen)
{
    if (!WindowManager::Instance().Change(window,
                                          [&](WindowRecord& r) { r.fullScreen = fullScreen; }))
        return;
    MessagePump::Instance().Sync(window);
    MessagePump::Instance().RequestPresent();
}

} // namespace Platform
