/*
 * Holds the root's basic state: the flags a pass starts with, hit tests from the root, and letting
 * go of widgets. Each pass gets its flags from GetWidgetFlags, which narrows them while the
 * application lacks the focus.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/widgets/Widget.h"

namespace Vela
{

WidgetManager::WidgetManager(VelaAppBase* app) : mApp(app)
{
    // The root is its own manager and has no parent.
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() = default;

void WidgetManager::SetSize(int32_t width, int32_t height)
{
    mWidth = width;
    mHeight = height;
}

int32_t WidgetManager::GetWidgetFlags() const
{
    return mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
}

void WidgetManager::InitModalFlags(ModalFlags& flags) const
{
    flags.mAboveFlags = GetWidgetFlags();
    // Built on the flags above, so the lost-focus mask counts here too. With the default masks, 61
    // loses 16 and 32 below a modal widget and leaves 13: update, draw and clip.
    flags.mBelowFlags = mBelowModalFlagsMod.Apply(flags.mAboveFlags);
    // Without a modal widget the pass starts as if it were already reached.
    flags.mReachedModal = mBaseModalWidget == nullptr;
}

Widget* WidgetManager::GetAnyWidgetAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY)
{
    bool found = false;
    return FindWidgetAt(x, y, GetWidgetFlags(), &found, localX, localY);
}

Widget* WidgetManager::GetWidgetAt(int32_t x, int32_t y, int32_t* localX, int32_t* localY)
{
    // A disabled widget also hides what lies beneath it.
    Widget* widget = GetAnyWidgetAt(x, y, localX, localY);
    if (widget != nullptr && widget->mDisabled)
        return nullptr;
    return widget;
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == mOverWidget)
        LeaveOverWidget();
    if (widget == mLastDownWidget)
    {
        // The hold is copied and cleared before the releases go out, so a handler that calls back
        // into the manager finds nothing held.
        int32_t buttons = mDownButtons;
        mLastDownWidget = nullptr;
        mDownButtons = 0;
        SendMouseUps(widget, buttons);
    }
    if (widget == mFocusWidget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::RemovePopup()
{
    if (mPopupWidget == nullptr)
        return;
    Widget* popup = mPopupWidget;
    // Cleared before the removal, so a nested call returns at once.
    mPopupWidget = nullptr;
    RemoveWidget(popup);
}

} // namespace Vela
