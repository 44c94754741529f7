#pragma once

#include "platform/window/PresentedFrames.h"

#include <string>
#include <vector>

namespace Platform
{

struct WindowInfo
{
    HWND handle = nullptr;
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT outer = {0, 0, 0, 0};
    RECT client = {0, 0, 0, 0};
    bool visible = false;
    bool minimized = false;
    bool fullScreen = false;
    bool nativeWindow = false; // shown through a window of the display library
};

// What tests may ask of the windows.
std::vector<WindowInfo> LiveWindows();
// The last picture the window showed; false before its first.
bool PresentedFrameOf(HWND window, PresentedFrame* frame);
// Destroys every window and forgets classes, queued messages, timers and input state.
void ResetWindowing();

} // namespace Platform
