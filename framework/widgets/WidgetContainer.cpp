/*
 * Maintains a container's child list and the links between child, parent and manager. Adding and
 * removing pass the manager on through the whole subtree. Removal and reordering both go through
 * Unlink, which corrects the cursors of running update passes, so the list may change from inside
 * a child's update. Children are deleted only by RemoveAllWidgets, and only on request.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <iterator>

namespace Vela
{

WidgetContainer::WidgetContainer() = default;

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetRect() const
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(WidgetContainer* other) const
{
    Rect mine = GetRect();
    Rect theirs = other->GetRect();
    return mine.mX < theirs.mX + theirs.mWidth && theirs.mX < mine.mX + mine.mWidth &&
           mine.mY < theirs.mY + theirs.mHeight && theirs.mY < mine.mY + mine.mHeight;
}

WidgetContainer::WidgetList::iterator WidgetContainer::Find(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget);
}

bool WidgetContainer::HasWidget(Widget* widget) const
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

WidgetContainer::WidgetList::iterator WidgetContainer::Unlink(WidgetList::iterator position)
{
    // erase invalidates only the erased position, so a cursor is stale
    // exactly when it stood there.
    const WidgetList::iterator next = std::next(position);
    // Nested passes each have a cursor, so the whole chain is checked: when B leaves A, B, C,
    // those standing on B move to C and the others stay.
    for (UpdateCursor* cursor = mUpdateCursors; cursor != nullptr; cursor = cursor->mOuter)
    {
        if (cursor->mPosition == position)
        {
            cursor->mPosition = next;
            cursor->mMoved = true;
        }
    }
    return mWidgets.erase(position);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    // A widget that is already a child keeps its place in the order.
    if (HasWidget(widget))
        return;
    mWidgets.push_back(widget);
    // Both links are set before AddedToManager, so an override can already use them.
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager != nullptr)
    {
        widget->AddedToManager(mWidgetManager);
        widget->InvalidateFull();
        mWidgetManager->RehupMouse();
    }
    Invalidate();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    if (!HasWidget(widget))
        return;
    if (mWidgetManager != nullptr)
    {
        // The links and the list entry must still be in place here: InvalidateChildFull looks the
        // child up in the list to find the siblings it uncovers.
        mWidgetManager->DisableWidget(widget);
        mWidgetManager->ForgetInModalLevels(widget);
        widget->RemovedFromManager(mWidgetManager);
        InvalidateChildFull(widget);
    }
    widget->mWidgetManager = nullptr;
    widget->mParent = nullptr;
    // Looked up again: the calls above may have reordered the list.
    WidgetList::iterator position = Find(widget);
    if (position != mWidgets.end())
        Unlink(position);
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        child->mWidgetManager = manager;
        child->AddedToManager(manager);
        Invalidate();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        manager->DisableWidget(child);
        // Saved modal levels must not keep a pointer into a detached subtree.
        manager->ForgetInModalLevels(child);
        child->RemovedFromManager(manager);
        // Cleared after the child's own subtree is detached. mParent and the child lists stay, so
        // the subtree can be attached again as a whole.
        child->mWidgetManager = nullptr;
    }
    if (manager->mPopupWidget == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::BringToBack(Widget* widget)
{
    WidgetList::iterator position = Find(widget);
    if (position == mWidgets.end())
        return;
    Unlink(position);
    // The front of the list is drawn first and so lies at the bottom.
    mWidgets.push_front(widget);
    widget->ZOrderChanged();
}

void WidgetContainer::PutInFront(Widget* widget, Widget* reference)
{
    WidgetList::iterator position = Find(widget);
    if (position == mWidgets.end())
        return;
    Unlink(position);
    // Searched after the unlink, so a widget given as its own reference is not found and goes on
    // top.
    WidgetList::iterator referencePosition = Find(reference);
    if (referencePosition != mWidgets.end())
        ++referencePosition;
    mWidgets.insert(referencePosition, widget);
    widget->ZOrderChanged();
}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    while (!mWidgets.empty())
    {
        // The front is read afresh each round, since callbacks during a removal may change the
        // list.
        Widget* widget = mWidgets.front();
        RemoveWidget(widget);
        // Empties the subtree while the widget still exists; the deletion comes after.
        if (recursive)
            widget->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete widget;
    }
}

void WidgetContainer::GetAbsPos(int32_t& x, int32_t& y) const
{
    x = mX;
    y = mY;
    if (mParent != nullptr)
    {
        int32_t parentX = 0;
        int32_t parentY = 0;
        // Adds the offsets up to the root: (5, 5) inside a panel at (100, 50) under a root at (0,
        // 0) gives (105, 55).
        mParent->GetAbsPos(parentX, parentY);
        x += parentX;
        y += parentY;
    }
}

void WidgetContainer::DirtyAll()
{
    Invalidate();
    for (Widget* child : mWidgets)
    {
        // Flagged first, so the Invalidate at the start of the child's DirtyAll finds it dirty and
        // returns without a search through its siblings.
        child->mDirty = true;
        child->DirtyAll();
    }
}

int32_t WidgetContainer::FindFirstOf(Widget* a, Widget* b) const
{
    for (Widget* child : mWidgets)
    {
        // A widget is met before its descendants, so a parent counts as below its children. If a
        // and b are the same widget in this subtree, this test wins and IsBelow is true.
        if (child == a)
            return 1;
        if (child == b)
            return 2;
        int32_t inside = child->FindFirstOf(a, b);
        if (inside != 0)
            return inside;
    }
    return 0;
}

bool WidgetContainer::IsBelow(Widget* a, Widget* b) const
{
    return FindFirstOf(a, b) == 1;
}

} // namespace Vela
