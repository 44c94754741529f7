/*
 * Walks the widget tree and lists the widgets a click can press at this moment, each with the
 * point to click. The manager's own hit test decides: a widget is listed only if the widget found
 * at its centre is itself or lies inside it, so covered ones drop out. The result holds raw
 * pointers and fixed points and describes only the tree as it stood during the call.
 */
#include "tools/soak/SoakPlayer.h"

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/GameApp.h"

// What the soak player can press: the widgets a click reaches now, modal dialogs and
// overlapping screens included, as the manager itself finds them under the pointer.

namespace Vela
{

namespace
{

bool IsPressable(Widget* widget)
{
    return dynamic_cast<ButtonWidget*>(widget) || dynamic_cast<Checkbox*>(widget) ||
           dynamic_cast<Slider*>(widget) || dynamic_cast<ListWidget*>(widget) ||
           dynamic_cast<EditWidget*>(widget) || dynamic_cast<ScrollbarWidget*>(widget);
}

// The climb starts at the widget itself, so it counts as within itself; a null widget, as when the
// hit test finds nothing, gives false.
bool IsWithin(const WidgetContainer* widget, const WidgetContainer* ancestor)
{
    for (; widget != nullptr; widget = widget->mParent)
    {
        if (widget == ancestor)
            return true;
    }
    return false;
}

void Collect(WidgetContainer& container, WidgetManager& manager, int32_t width, int32_t height,
             std::vector<SoakPlayer::Target>* targets)
{
    for (Widget* widget : container.mWidgets)
    {
        // A hidden widget takes its whole subtree out of the search, while a disabled one is only
        // left out itself and its children are still visited.
        if (!widget->mVisible)
            continue;
        if (IsPressable(widget) && !widget->mDisabled && widget->mWidth > 0 && widget->mHeight > 0)
        {
            int32_t x = 0;
            int32_t y = 0;
            widget->GetAbsPos(x, y);
            x += widget->mWidth / 2;
            y += widget->mHeight / 2;
            int32_t localX = 0;
            int32_t localY = 0;
            // The picture's far edges are exclusive: at a width of 640, x may be 639 at most.
            if (x >= 0 && y >= 0 && x < width && y < height &&
                IsWithin(manager.GetWidgetAt(x, y, &localX, &localY), widget))
                targets->push_back({widget, x, y});
        }
        Collect(*widget, manager, width, height, targets);
    }
}

} // namespace

std::vector<SoakPlayer::Target> SoakPlayer::PressableWidgets(GameApp& app)
{
    std::vector<Target> targets;
    if (app.mWidgetManager)
        Collect(*app.mWidgetManager, *app.mWidgetManager, app.mWidth, app.mHeight, &targets);
    return targets;
}

} // namespace Vela
