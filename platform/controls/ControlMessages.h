#pragma once

#include "platform/window/WindowTypes.h"

namespace Platform
{

// The control's picture changed: it is painted again, and the screen shows it.
void ControlChanged(HWND window);

// Answers the messages every standard control answers alike: its making and
// destruction and its font. False for the others, which the control answers.
bool CommonControlMessage(HWND window, UINT message, WPARAM wParam, LRESULT* result);

} // namespace Platform
