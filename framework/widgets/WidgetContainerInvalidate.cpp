/*
 * Spreads repaint requests from a changed widget up to the root and then sideways among the
 * top-level widgets. The plain form adds visible overlapping siblings above the widget; the full
 * form also adds those below, for widgets that move, vanish or let others show through. The two
 * call each other, and mDirty is what ends the recursion. DrawAll clears a child's flag after
 * drawing it.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetContainer.h"

// Invalidation marks the changed widget and its ancestors dirty. Only the
// root also dirties the top-level siblings that must be repainted with it,
// because repainting happens per top-level widget.

namespace Vela
{

void WidgetContainer::Invalidate()
{
    if (mParent != nullptr)
        mParent->InvalidateChild(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::InvalidateFull()
{
    if (mParent != nullptr)
        mParent->InvalidateChildFull(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::InvalidateChild(Widget* child)
{
    // Overlapping siblings can lead back to each other; this return ends the cycle.
    if (child->mDirty)
        return;
    Invalidate();
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    if (child->mTranslucent)
    {
        InvalidateChildFull(child);
        return;
    }
    WidgetList::iterator position = Find(child);
    if (position == mWidgets.end())
        return;
    for (++position; position != mWidgets.end(); ++position)
    {
        Widget* above = *position;
        if (above->mVisible && above->Intersects(child))
            InvalidateChild(above);
    }
}

void WidgetContainer::InvalidateChildFull(Widget* child)
{
    InvalidateFull();
    // There is no early return for a dirty child here, since a plain Invalidate may have flagged
    // it without reaching the siblings below.
    child->mDirty = true;
    if (mParent != nullptr)
        return;
    WidgetList::iterator position = Find(child);
    if (position == mWidgets.end())
        return;

    // Below the child: repaint down to the first opaque sibling covering it.
    Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    // Contains excludes the right and bottom edges, so the last covered pixel is tested: x 10 with
    // width 20 gives 29.
    int32_t right = area.mX + area.mWidth - 1;
    int32_t bottom = area.mY + area.mHeight - 1;
    for (WidgetList::iterator below = position; below != mWidgets.begin();)
    {
        --below;
        Widget* sibling = *below;
        if (!sibling->mVisible)
            continue;
        // With two opposite corners inside, the sibling covers the whole area, and nothing under
        // it can show there.
        if (!sibling->mHasTransparencies && !sibling->mTranslucent &&
            sibling->Contains(area.mX, area.mY) && sibling->Contains(right, bottom))
        {
            sibling->Invalidate();
            break;
        }
        if (sibling->Intersects(child))
            InvalidateChild(sibling);
    }

    // Starts at the child itself, which is already dirty, so InvalidateChild returns at once for
    // it.
    for (WidgetList::iterator above = position; above != mWidgets.end(); ++above)
    {
        Widget* sibling = *above;
        if (sibling->mVisible && sibling->Intersects(child))
            InvalidateChild(sibling);
    }
}

} // namespace Vela
