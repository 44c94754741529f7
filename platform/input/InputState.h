#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>

namespace Platform
{

// What the translation of input events remembers between events.
struct InputState
{
    std::array<uint8_t, 256> keyDown = {}; // by virtual-key code
    std::array<uint8_t, 256> toggled = {}; // caps and num lock
    uint32_t buttons = 0;                  // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    bool appActive = true;
    float wheelRemainder = 0.0f; // fractions of a notch not sent yet
};

// What the translation needs to know of the window an event is for.
struct TargetWindow
{
    HWND window = nullptr;
    bool doubleClicks = false;
    bool captured = false;
    bool minimized = false;
    POINT clientOrigin = {0, 0}; // screen position of the client area
    SIZE clientSize = {0, 0};
};

enum class Delivery
{
    Post,
    Send,
    Invalidate, // no message: the window needs painting
};

struct TranslatedMessage
{
    HWND window; // HWND_BROADCAST: every top-level window
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Delivery delivery;
};

} // namespace Platform
