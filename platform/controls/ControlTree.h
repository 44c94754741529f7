#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// A window and its children as tests (and the headless dump) see them.
struct ControlNode
{
    HWND handle = nullptr;
    std::string className;
    std::string text;
    DWORD style = 0;
    // A top-level window: its client area on the screen. A child: its rectangle in its
    // parent's client area.
    RECT rect = {0, 0, 0, 0};
    bool visible = false;
    bool enabled = true;
    bool focused = false;
    // The font given with WM_SETFONT; an empty face is the system font.
    std::string fontFace;
    int32_t fontHeight = 0;
    int32_t fontWeight = 0;
    std::vector<ControlNode> children;
};

// Every top-level window with its children, in the order they were made.
std::vector<ControlNode> WindowTree();

// The first window of the tree (at any depth) of the class with the text; null when none.
const ControlNode* FindControl(const std::vector<ControlNode>& tree, const std::string& className,
                               const std::string& text);

// The tree as text, one line per window and children indented by two blanks:
//   CLASS "text" x,y WxH style=XXXXXXXX font="Face" H W [hidden] [disabled] [focus]
// with CR, LF and '"' in texts written as \r, \n and \".
std::string DescribeWindowTree();

} // namespace Platform
