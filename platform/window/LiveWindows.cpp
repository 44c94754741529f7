/*
 * Gives tests a view of the windowing state and a way to wipe it. Window facts come from the
 * WindowManager records, while native windows and pictures are asked of Video().
 */
#include "platform/window/LiveWindows.h"

#include "platform/window/MessagePump.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/TimerTable.h"
#include "platform/window/VideoBackend.h"
#include "platform/window/WindowApi.h"
#include "platform/window/WindowManager.h"

namespace Platform
{

std::vector<WindowInfo> LiveWindows()
{
    std::vector<WindowInfo> windows;
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        // A window may be gone between the listing and this read; it is then left out.
        if (!WindowManager::Instance().Read(handle, &record))
            continue;
        WindowInfo info;
        info.handle = handle;
        info.className = record.className;
        info.title = record.title;
        info.style = record.style;
        info.exStyle = record.exStyle;
        info.outer = record.outer;
        info.client = record.client;
        info.visible = record.visible;
        info.minimized = record.minimized;
        info.fullScreen = record.fullScreen;
        info.nativeWindow = Video().HasNativeWindow(handle);
        windows.push_back(info);
    }
    return windows;
}

bool PresentedFrameOf(HWND window, PresentedFrame* frame)
{
    // Get has to come first: it fills in the width and height with which ShownPicture is asked for
    // the pixels.
    return PresentedFrames::Instance().Get(window, frame) &&
           Video().ShownPicture(window, frame->width, frame->height, frame->pixels);
}

void ResetWindowing()
{
    // Windows go before the queue is cleared, so messages posted while they are being destroyed
    // are dropped too.
    for (HWND handle : WindowManager::Instance().Windows())
        DestroyWindow(handle);
    WindowManager::Instance().Reset();
    MessageQueue::Instance().Clear();
    TimerTable::Instance().Clear();
    MessagePump::Instance().ResetInput();
}

} // namespace Platform
