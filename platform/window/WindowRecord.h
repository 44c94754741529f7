#pragma once

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{

// Everything the layer keeps about one window. Rectangles are in screen coordinates, except
// those of a child window (WS_CHILD), which are in its parent's client coordinates.
struct WindowRecord
{
    HWND handle = nullptr;
    HWND parent = nullptr;   // set for a child window only
    UINT_PTR controlId = 0;  // a child window's id, given in place of a menu
    std::string className;
    std::string title;
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT outer = {0, 0, 0, 0};
    RECT client = {0, 0, 0, 0};
    LONG_PTR userData = 0;
    bool visible = false;
    bool minimized = false;
    bool fullScreen = false; // shown over the whole display by an exclusive display owner
    bool needsPaint = false;
    bool mouseInside = false;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // 0xAARRGGBB, the big icon; shared, so that the many reads of a record a frame copy no
    // pixels.
    std::shared_ptr<const std::vector<uint32_t>> iconPixels;
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    uint64_t iconSerial = 0; // raised whenever the icon changes
};

} // namespace Platform
