/*
 * Takes a snapshot of the windows as a tree of plain values, to be searched or printed. WindowTree
 * picks the windows without a parent, and NodeOf adds their children recursively, joining each
 * window's record with the font kept in ControlStates. FindControl and Describe work on these
 * copies alone, so a tree held for a while can be older than the live windows.
 */
#include "platform/controls/ControlTree.h"

#include "platform/controls/ControlState.h"
#include "platform/gdi/FontApi.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/WindowManager.h"
#include "platform/window/WindowStyles.h"

#include <cstdio>

namespace Platform
{

namespace
{
ControlNode NodeOf(HWND handle, const WindowRecord& record)
{
    ControlNode node;
    node.handle = handle;
    node.className = record.className;
    node.text = record.title;
    node.style = record.style;
    node.rect = record.parent != nullptr ? record.outer : record.client;
    node.visible = record.visible;
    node.enabled = !(record.style & WS_DISABLED);
    node.focused = WindowManager::Instance().Focus() == handle;
    ControlState state;
    LOGFONTA font = {};
    // The font fields stay empty and zero when there is no control state, the font is null or
    // GetObjectA cannot describe it; Describe then leaves the font part out.
    if (ControlStates::Instance().Read(handle, &state) && state.font != nullptr &&
        GetObjectA(state.font, sizeof(font), &font) > 0)
    {
        node.fontFace = font.lfFaceName;
        node.fontHeight = font.lfHeight;
        node.fontWeight = font.lfWeight;
    }
    for (HWND child : ChildrenOf(handle))
    {
        WindowRecord childRecord;
        // A child that can no longer be read, such as one destroyed since the list was taken, is
        // left out.
        if (WindowManager::Instance().Read(child, &childRecord))
            node.children.push_back(NodeOf(child, childRecord));
    }
    return node;
}

// Backslashes are doubled as well, so a text holding a backslash and an n stays distinct from one
// holding a line feed.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

void Describe(const ControlNode& node, int32_t depth, std::string& out)
{
    char line[160];
    // Sizes are differences of edges: a rectangle from 10,20 to 85,43 prints as 10,20 75x23.
    std::snprintf(line, sizeof(line), " %d,%d %dx%d style=%08X", node.rect.left, node.rect.top,
                  node.rect.right - node.rect.left, node.rect.bottom - node.rect.top, node.style);
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + node.className + " \"" +
           Escaped(node.text) + "\"" + line;
    if (!node.fontFace.empty())
    {
        std::snprintf(line, sizeof(line), " font=\"%s\" %d %d", node.fontFace.c_str(),
                      node.fontHeight, node.fontWeight);
        out += line;
    }
    if (!node.visible)
        out += " [hidden]";
    if (!node.enabled)
        out += " [disabled]";
    if (node.focused)
        out += " [focus]";
    out += "\n";
    for (const ControlNode& child : node.children)
        Describe(child, depth + 1, out);
}
} // namespace

std::vector<ControlNode> WindowTree()
{
    std::vector<ControlNode> tree;
    for (HWND handle : WindowManager::Instance().Windows())
    {
        WindowRecord record;
        if (WindowManager::Instance().Read(handle, &record) && record.parent == nullptr)
            tree.push_back(NodeOf(handle, record));
    }
    return tree;
}

// Depth first: a node is tested before its children, and its whole subtree before its next
// sibling. The result points into the given tree, so it is valid only while that tree lives
// unchanged.
const ControlNode* FindControl(const std::vector<ControlNode>& tree, const std::string& className,
                               const std::string& text)
{
    for (const ControlNode& node : tree)
    {
        if (node.className == className && node.text == text)
            return &node;
        if (const ControlNode* found = FindControl(node.children, className, text))
            return found;
    }
    return nullptr;
}

std::string DescribeWindowTree()
{
    std::string out;
    for (const ControlNode& node : WindowTree())
        Describe(node, 0, out);
    return out;
}

} // namespace Platform
