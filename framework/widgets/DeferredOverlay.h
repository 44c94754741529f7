#pragma once

#include <cstdint>

namespace Vela
{

class Widget;

// A widget's DrawOverlay waiting to be drawn after the widgets; the widget is
// cleared once it has been drawn.
struct DeferredOverlay
{
    Widget* mWidget = nullptr;
    int32_t mPriority = 0;
};

} // namespace Vela
