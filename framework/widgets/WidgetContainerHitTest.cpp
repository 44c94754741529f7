/*
 * Finds the widget under a point by walking the children from top to bottom and searching each
 * child's subtree before the child itself. The flags that allow mouse hits are passed down by
 * value, so what a subtree changes does not reach its siblings.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"

namespace Vela
{

Widget* WidgetContainer::FindWidgetAt(int32_t x, int32_t y, int32_t flags, bool* found,
                                      int32_t* localX, int32_t* localY)
{
    flags = mWidgetFlagsMod.Apply(flags);
    for (WidgetList::reverse_iterator it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* child = *it;
        if ((flags & WidgetFlag_AllowMouse) != 0 && child->mVisible)
        {
            // Children first: they may reach outside their parent's rectangle.
            bool foundInside = false;
            // Each level takes off the child's origin: (120, 70) becomes (20, 20) in a child at
            // (100, 50).
            Widget* inside = child->FindWidgetAt(x - child->mX, y - child->mY, flags, &foundInside,
                                                 localX, localY);
            if (inside != nullptr || foundInside)
            {
                *found = true;
                return inside;
            }
            if (child->mMouseVisible && child->GetInsetRect().Contains(x, y))
            {
                *found = true;
                // If the point is not visible, the loop goes on to lower siblings, and the flag
                // just set is cleared at the end unless one of them is hit.
                if (child->IsPointVisible(x - child->mX, y - child->mY))
                {
                    *localX = x - child->mX;
                    *localY = y - child->mY;
                    return child;
                }
            }
        }
        // Applied after the modal child was tested, so it and the siblings above it keep their
        // flags and just those below are restricted.
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags = mWidgetManager->mBelowModalFlagsMod.Apply(flags);
    }
    *found = false;
    return nullptr;
}

} // namespace Vela
