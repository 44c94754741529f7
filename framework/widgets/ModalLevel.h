#pragma once

#include "framework/widgets/WidgetFlagsMod.h"

namespace Vela
{

class Widget;

// One level of the widget manager's modal stack: the widget that made it and
// what was in force before, restored when the level is removed.
struct ModalLevel
{
    Widget* mBaseModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    WidgetFlagsMod mPrevBelowModalFlagsMod;
};

} // namespace Vela
