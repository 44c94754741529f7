#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace Platform
{

enum class InputEventType
{
    KeyDown,
    KeyUp,
    Text,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Moved,
    Exposed,
    CloseRequested,
    MouseEnter,
    MouseLeave,
};

namespace InputModifier
{
constexpr uint16_t Shift = 1;
constexpr uint16_t Ctrl = 2;
constexpr uint16_t LeftAlt = 4;
constexpr uint16_t RightAlt = 8;
constexpr uint16_t CapsLock = 16;
constexpr uint16_t NumLock = 32;
constexpr uint16_t Alt = LeftAlt | RightAlt;
} // namespace InputModifier

namespace MouseButton
{
constexpr int32_t Left = 1;
constexpr int32_t Middle = 2;
constexpr int32_t Right = 3;
} // namespace MouseButton

// One event of the display library, reduced to what becomes window messages.
struct InputEvent
{
    InputEventType type = InputEventType::MouseMove;
    HWND window = nullptr;
    int32_t keyCode = 0;  // KeyCode numbering
    int32_t scanCode = 0; // ScanCode numbering
    uint16_t modifiers = 0;
    bool repeat = false;
    char text[32] = {}; // UTF-8, zero-terminated
    int32_t x = 0;      // client position of the mouse, screen position of a moved window
    int32_t y = 0;
    int32_t button = 0; // MouseButton
    int32_t clicks = 1;
    float wheelY = 0.0f; // notches, positive away from the user
};

} // namespace Platform
