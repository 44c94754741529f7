#pragma once

#include <cstdint>

namespace Vela
{

// Switches that every update, draw and hit-test pass carries down the tree.
enum WidgetFlag : int32_t
{
    WidgetFlag_Update = 1,
    WidgetFlag_InvalidateOnUpdate = 2,
    WidgetFlag_Draw = 4,
    WidgetFlag_Clip = 8,
    WidgetFlag_AllowMouse = 16,
    WidgetFlag_AllowFocus = 32,
    // Everything except invalidating on every update.
    WidgetFlag_Default = 61
};

} // namespace Vela
