/*
 * Moves the keyboard focus and stacks modal widgets. AddBaseModal saves the current modal widget,
 * focus and below-modal masks in a level, then SetBaseModal puts the new ones in force and takes
 * hover, hold and focus from widgets below. RemoveBaseModal walks the stack back, and
 * ForgetInModalLevels keeps saved pointers from naming a widget that is gone.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"

// Keyboard focus and the modal levels that shut off what lies below a
// modal widget.

namespace Vela
{

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
    // A widget that belongs to another manager or to none cannot take the focus; the request then
    // just clears it.
    if (widget != nullptr && widget->mWidgetManager == this)
    {
        mFocusWidget = widget;
        // While the application is in the background the choice is only remembered, and GotFocus
        // tells the widget later.
        if (mHasFocus)
            widget->GotFocus();
    }
    else
    {
        mFocusWidget = nullptr;
    }
}

void WidgetManager::GotFocus()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    // Nothing stays held while the window is away: Shift, Ctrl and Alt included.
    for (int32_t key = 0; key < kKeyCount; ++key)
    {
        // Goes through KeyUp while the focus widget is still set, so it hears the releases before
        // it loses the focus. Tab (9) comes before Ctrl (17), so a held Ctrl+Tab is still
        // recognised.
        if (mKeyDown[key])
            KeyUp(key);
    }
    mHasFocus = false;
    // mFocusWidget itself stays, so GotFocus can hand the focus back to the same widget.
    if (mFocusWidget != nullptr)
        mFocusWidget->LostFocus();
}

void WidgetManager::AddBaseModal(Widget* widget, const WidgetFlagsMod& belowFlagsMod)
{
    // Saved before SetBaseModal, which overwrites the modal widget and masks and may clear the
    // focus.
    ModalLevel level;
    level.mBaseModalWidget = widget;
    level.mPrevBaseModalWidget = mBaseModalWidget;
    level.mPrevFocusWidget = mFocusWidget;
    level.mPrevBelowModalFlagsMod = mBelowModalFlagsMod;
    mModalLevels.push_back(level);
    SetBaseModal(widget, belowFlagsMod);
}

void WidgetManager::AddBaseModalDefault(Widget* widget)
{
    AddBaseModal(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::SetBaseModal(Widget* widget, const WidgetFlagsMod& belowFlagsMod)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlagsMod;
    // Only what the masks forbid is taken away; a modal widget that leaves the mouse allowed below
    // does not disturb a drag there.
    if ((belowFlagsMod.mRemoveFlags & WidgetFlag_AllowMouse) != 0)
    {
        if (mOverWidget != nullptr && IsBelow(mOverWidget, widget))
            LeaveOverWidget();
        if (mLastDownWidget != nullptr && IsBelow(mLastDownWidget, widget))
        {
            Widget* held = mLastDownWidget;
            int32_t buttons = mDownButtons;
            mDownButtons = 0;
            mLastDownWidget = nullptr;
            SendMouseUps(held, buttons);
        }
    }
    if ((belowFlagsMod.mRemoveFlags & WidgetFlag_AllowFocus) != 0 && mFocusWidget != nullptr &&
        IsBelow(mFocusWidget, widget))
    {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    // Only the topmost modal widget can be removed; a call for any other changes nothing.
    if (mModalLevels.empty() || mModalLevels.back().mBaseModalWidget != widget)
        return;
    while (!mModalLevels.empty())
    {
        ModalLevel level = mModalLevels.back();
        Widget* restored = level.mPrevBaseModalWidget;
        SetBaseModal(restored, level.mPrevBelowModalFlagsMod);
        // The saved focus returns only if no widget holds the focus by now.
        if (mFocusWidget == nullptr && level.mPrevFocusWidget != nullptr)
        {
            mFocusWidget = level.mPrevFocusWidget;
            mFocusWidget->GotFocus();
        }
        // Say B was opened over A and A was then forgotten: B's level restores null while A's
        // level remains, so the loop goes on and also pops A's level, restoring what was in force
        // before A.
        mModalLevels.pop_back();
        // A level whose saved modal widget was removed meanwhile is stale:
        // pop it as well.
        if (restored != nullptr || mModalLevels.empty())
            break;
    }
}

void WidgetManager::ForgetInModalLevels(Widget* widget)
{
    for (ModalLevel& level : mModalLevels)
    {
        if (level.mPrevBaseModalWidget == widget)
            level.mPrevBaseModalWidget = nullptr;
        if (level.mPrevFocusWidget == widget)
            level.mPrevFocusWidget = nullptr;
    }
}

} // namespace Vela
