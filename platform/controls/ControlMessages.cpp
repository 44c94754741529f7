/*
 * Handles the messages that the standard controls answer alike, tying each control's window to its
 * entry in ControlStates. The entry is made on WM_CREATE, holds the font between WM_SETFONT and
 * WM_GETFONT, and is dropped on WM_DESTROY.
 */
#include "platform/controls/ControlMessages.h"

#include "platform/controls/ControlState.h"
#include "platform/controls/DialogPainter.h"
#include "platform/controls/DialogScript.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

namespace Platform
{

void ControlChanged(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    ChildWindowChanged(window);
}

bool CommonControlMessage(HWND window, UINT message, WPARAM wParam, LRESULT* result)
{
    switch (message)
    {
        case WM_CREATE:
            // Comes first because Read and Change do nothing for a handle without an entry.
            ControlStates::Instance().Add(window);
            DialogPainter::Instance().Attach();
            DialogScript::StartIfAsked();
            *result = 0;
            return true;
        case WM_DESTROY:
            // Only the child-window notice follows, not ControlChanged, so no repaint is asked for
            // a window being destroyed.
            ControlStates::Instance().Remove(window);
            ChildWindowChanged(window);
            *result = 0;
            return true;
        case WM_SETFONT:
            ControlStates::Instance().Change(window, [&](ControlState& s)
                                             { s.font = reinterpret_cast<HGDIOBJ>(wParam); });
            ControlChanged(window);
            *result = 0;
            return true;
        case WM_GETFONT:
        {
            // Keeps its defaults if the control has no entry, so the answer is then null, the
            // system font.
            ControlState state;
            ControlStates::Instance().Read(window, &state);
            *result = reinterpret_cast<LRESULT>(state.font);
            return true;
        }
        default:
            return false;
    }
}

} // namespace Platform
