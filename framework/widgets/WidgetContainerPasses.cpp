/*
 * Each pass puts the container's own flag changes in force through a scope object, handles the
 * container, then goes through its children from bottom to top. The flags object is shared by the
 * whole walk, and reaching the base modal widget is recorded in it. The update passes tolerate
 * changes to the child list through cursors. DrawAll uses a plain loop, so a child must not be
 * unlinked while it is being drawn.
 */
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ModalFlagsScope.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"

// The update and draw passes over the tree.

namespace Vela
{

void WidgetContainer::Update()
{
    ++mUpdateCount;
}

void WidgetContainer::UpdateF(float /*fraction*/) {}

void WidgetContainer::Draw(Graphics* /*g*/) {}

template <typename Visit>
void WidgetContainer::VisitChildrenForUpdate(ModalFlags& flags, Visit visit)
{
    // Children may remove themselves or their siblings from inside the call;
    // Unlink keeps the cursor on the next child to visit.
    UpdateCursor cursor{mWidgets.begin(), false, mUpdateCursors};
    mUpdateCursors = &cursor;
    // The cursor lives in this stack frame. The destructor takes it off the chain on every way
    // out, exceptions included, or Unlink would later write to a dead frame.
    struct Unregister
    {
        WidgetContainer* mContainer;
        UpdateCursor* mCursor;
        ~Unregister() { mContainer->mUpdateCursors = mCursor->mOuter; }
    } unregister{this, &cursor};
    while (cursor.mPosition != mWidgets.end())
    {
        cursor.mMoved = false;
        Widget* child = *cursor.mPosition;
        // Recorded before the visit, so it already holds for the modal widget itself.
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags.mReachedModal = true;
        visit(child);
        // A moved cursor already stands on the next child; stepping again would skip that one.
        if (!cursor.mMoved)
            ++cursor.mPosition;
    }
}

void WidgetContainer::UpdateAll(ModalFlags& flags)
{
    ModalFlagsScope scope(flags, mWidgetFlagsMod);
    int32_t inForce = flags.GetFlags();
    if ((inForce & WidgetFlag_InvalidateOnUpdate) != 0)
        Invalidate();
    // Without a manager there is no count to compare with, and the children are not visited
    // either.
    if (mWidgetManager == nullptr)
        return;
    // A widget moved elsewhere in the tree during a pass is updated once.
    if ((inForce & WidgetFlag_Update) != 0 && mLastUpdateCount != mWidgetManager->mUpdateCount)
    {
        // Stored before Update runs, so a nested pass with the same count does not update this
        // container again.
        mLastUpdateCount = mWidgetManager->mUpdateCount;
        Update();
    }
    VisitChildrenForUpdate(flags, [&flags](Widget* child) { child->UpdateAll(flags); });
}

void WidgetContainer::UpdateFAll(ModalFlags& flags, float fraction)
{
    ModalFlagsScope scope(flags, mWidgetFlagsMod);
    // There is no check of the update count here, so UpdateF can run several times for one count.
    if ((flags.GetFlags() & WidgetFlag_Update) != 0)
        UpdateF(fraction);
    VisitChildrenForUpdate(flags, [&flags, fraction](Widget* child)
                           { child->UpdateFAll(flags, fraction); });
}

void WidgetContainer::DrawAll(ModalFlags& flags, Graphics* g)
{
    // Done before this container draws anything, so waiting overlays of lower priority end up
    // beneath it.
    if (mWidgetManager != nullptr && mWidgetManager->mMinDeferredOverlayPriority < mPriority)
        mWidgetManager->FlushDeferredOverlayWidgets(mPriority);

    ModalFlagsScope scope(flags, mWidgetFlagsMod);
    int32_t inForce = flags.GetFlags();
    if (mClip && (inForce & WidgetFlag_Clip) != 0)
        g->ClipRect(0, 0, mWidth, mHeight);

    if (mWidgets.empty())
    {
        if ((inForce & WidgetFlag_Draw) != 0)
            Draw(g);
        return;
    }

    if ((inForce & WidgetFlag_Draw) != 0)
    {
        // Draw may change the context, and the children are drawn from copies of it, so its state
        // is restored first. The childless case above needs no such step because nothing is drawn
        // after it.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mWidgets)
    {
        if (!child->mVisible)
            continue;
        if (mWidgetManager != nullptr && child == mWidgetManager->mBaseModalWidget)
            flags.mReachedModal = true;
        // A fresh copy for each child keeps its translation and clip from reaching the next
        // sibling.
        Graphics childGraphics(*g);
        childGraphics.Translate(child->mX, child->mY);
        child->DrawAll(flags, &childGraphics);
        child->mDirty = false;
    }
}

} // namespace Vela
