#pragma once

#include "platform/controls/TextWrap.h"
#include "platform/window/WindowRecord.h"

#include <string>
#include <vector>

namespace Platform
{

constexpr int32_t kScrollBarWidth = 16;

// Where an edit control's text goes, in its client coordinates.
struct EditLayout
{
    RECT textArea = {0, 0, 0, 0};
    RECT scrollBar = {0, 0, 0, 0}; // empty without WS_VSCROLL
    int32_t lineHeight = 1;
    int32_t visibleLines = 1;
    std::vector<WrappedLine> lines;
};

// Lays the control's text out with the font selected into the context.
EditLayout LayoutEdit(HDC context, const WindowRecord& record);

// A context for measuring with the control's font; free it with DeleteDC.
HDC ControlMeasuringContext(HWND control);

LRESULT EditWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Platform
