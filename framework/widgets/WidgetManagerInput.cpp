/*
 * Turns window input into widget calls and keeps the hover, the hold and the key table in step. A
 * press makes the widget under the pointer the held one, and until its buttons are up, moves
 * become drags in its coordinates. When no button is down, MouseMove compares the hit with
 * mOverWidget and sends leave and enter calls. State is generally changed before a widget is told,
 * since handlers can call back into the manager.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/input/VirtualKeys.h"

// Routing of the application's input to the widgets.

namespace Vela
{

namespace
{

constexpr int32_t kLeftBit = 1;
constexpr int32_t kRightBit = 2;
constexpr int32_t kMiddleBit = 4;
constexpr int32_t kMiddleClick = 3;

} // namespace

// Sorts codes as Widget::MouseDown does: -2 gives the right bit, 3 the middle bit, and 1 or 2 the
// left bit. Both must agree, or a release would clear a different bit than its press set.
int32_t WidgetManager::ButtonBit(int32_t clickCode)
{
    if (clickCode < 0)
        return kRightBit;
    if (clickCode == kMiddleClick)
        return kMiddleBit;
    return kLeftBit;
}

void WidgetManager::ToHeldWidget(Widget* widget, int32_t x, int32_t y, int32_t* localX,
                                 int32_t* localY) const
{
    // Absolute, so that a captured widget inside a dialog gets its own coordinates.
    int32_t absX = 0;
    int32_t absY = 0;
    widget->GetAbsPos(absX, absY);
    *localX = x - absX;
    *localY = y - absY;
}

void WidgetManager::EnterWidget(Widget* widget)
{
    // Set ahead of the call, so the handler already sees itself as under the pointer.
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mHandCursor)
        widget->SetHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mHandCursor)
        widget->SetHandCursor(false);
}

void WidgetManager::LeaveOverWidget()
{
    if (mOverWidget == nullptr)
        return;
    Widget* widget = mOverWidget;
    // Cleared first, so a handler that leads back here does not send a second leave.
    mOverWidget = nullptr;
    LeaveWidget(widget);
}

void WidgetManager::MouseMove(int32_t x, int32_t y)
{
    int32_t oldX = mLastMouseX;
    int32_t oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int32_t localX = 0;
    int32_t localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    if (widget == mOverWidget)
    {
        // RehupMouse replays the last position, so an unmoved pointer over the same widget reports
        // no move.
        if (widget != nullptr && (x != oldX || y != oldY))
            widget->MouseMove(localX, localY);
        return;
    }
    // The old widget hears of the leave before the new one hears of the enter, so the two never
    // both count as under the pointer.
    LeaveOverWidget();
    mOverWidget = widget;
    if (widget != nullptr)
    {
        EnterWidget(widget);
        widget->MouseMove(localX, localY);
    }
}

void WidgetManager::MouseDrag(int32_t x, int32_t y)
{
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // During a drag only the held widget may keep the hover.
    if (mOverWidget != nullptr && mOverWidget != mLastDownWidget)
        LeaveOverWidget();
    if (mLastDownWidget == nullptr)
        return;
    Widget* held = mLastDownWidget;
    int32_t localX = 0;
    int32_t localY = 0;
    ToHeldWidget(held, x, y, &localX, &localY);
    held->MouseDrag(localX, localY);

    // The held widget counts as under the pointer only while it is.
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    // The members are read again because the drag handler may have released the hold or changed
    // the tree.
    if (widget != mLastDownWidget && mOverWidget != nullptr)
        LeaveOverWidget();
    else if (widget == mLastDownWidget && widget != nullptr && mOverWidget == nullptr)
    {
        mOverWidget = widget;
        EnterWidget(widget);
    }
}

bool WidgetManager::MousePosition(int32_t x, int32_t y)
{
    mLastInputUpdateCount = mUpdateCount;
    // Tests the button bits and not the held widget: a press on empty space also sets a bit, and
    // moves then go to MouseDrag, which finds no one to tell.
    if (mDownButtons != 0)
    {
        MouseDrag(x, y);
    }
    else
    {
        mMouseIn = true;
        MouseMove(x, y);
    }
    return true;
}

bool WidgetManager::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    mLastInputUpdateCount = mUpdateCount;
    int32_t bit = ButtonBit(clickCode);
    mActualDownButtons |= bit;
    // Brings the hover up to date first, so a widget gets its enter call before the press even if
    // no move came in between.
    MouseMove(x, y);
    if (mPopupWidget != nullptr && !mPopupWidget->Contains(x, y))
        RemovePopup();

    int32_t localX = 0;
    int32_t localY = 0;
    // Looked up after the popup is gone, so a press outside it reaches whatever now lies at that
    // point.
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    // While a widget holds the pointer it takes every further press.
    if (mLastDownWidget != nullptr)
    {
        widget = mLastDownWidget;
        ToHeldWidget(widget, x, y, &localX, &localY);
    }
    mDownButtons |= bit;
    mLastDownWidget = widget;
    if (widget == nullptr)
        return true;
    // The focus moves before the press is delivered, so the press handler runs with the focus
    // already settled.
    if (widget->WantsFocus())
        SetFocus(widget);
    widget->mIsDown = true;
    widget->MouseDown(localX, localY, clickCode);
    return true;
}

bool WidgetManager::MouseUp(int32_t x, int32_t y, int32_t clickCode)
{
    mLastInputUpdateCount = mUpdateCount;
    int32_t bit = ButtonBit(clickCode);
    mActualDownButtons &= ~bit;
    // Only a button whose press was recorded is released to the held widget. With left and right
    // down (bits 3), letting go of the left leaves 2 and the hold stays; letting go of the right
    // leaves 0 and ends it.
    if (mLastDownWidget != nullptr && (mDownButtons & bit) != 0)
    {
        Widget* widget = mLastDownWidget;
        mDownButtons &= ~bit;
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        widget->mIsDown = false;
        int32_t localX = 0;
        int32_t localY = 0;
        ToHeldWidget(widget, x, y, &localX, &localY);
        widget->MouseUp(localX, localY, clickCode);
    }
    else
    {
        // The press hit no widget or its hold was already dropped; the bit still has to go, or
        // later moves would count as drags.
        mDownButtons &= ~bit;
    }
    // Hover was limited to the held widget during the drag, so the widget now under the pointer
    // gets its enter call here.
    MouseMove(x, y);
    return true;
}

// Makes up a single-click release at the last pointer position for each bit set. Callers clear the
// hold first and pass the old bits in, so bits 5 send a left and then a middle release.
void WidgetManager::SendMouseUps(Widget* widget, int32_t buttons)
{
    static const int32_t kBits[3] = {kLeftBit, kRightBit, kMiddleBit};
    static const int32_t kClickCodes[3] = {1, -1, kMiddleClick};
    for (int32_t i = 0; i < 3; ++i)
    {
        if ((buttons & kBits[i]) == 0)
            continue;
        widget->mIsDown = false;
        int32_t localX = 0;
        int32_t localY = 0;
        ToHeldWidget(widget, mLastMouseX, mLastMouseY, &localX, &localY);
        widget->MouseUp(localX, localY, kClickCodes[i]);
    }
}

void WidgetManager::ReleaseMouseButtons()
{
    if (mLastDownWidget == nullptr || mDownButtons == 0)
        return;
    Widget* widget = mLastDownWidget;
    int32_t buttons = mDownButtons;
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    SendMouseUps(widget, buttons);
}

bool WidgetManager::MouseExit()
{
    mLastInputUpdateCount = mUpdateCount;
    // Keeps RehupMouse from bringing the hover back while the pointer is outside. A held widget
    // keeps its hold.
    mMouseIn = false;
    LeaveOverWidget();
    return true;
}

bool WidgetManager::MouseWheel(int32_t delta)
{
    mLastInputUpdateCount = mUpdateCount;
    if (mFocusWidget != nullptr)
        mFocusWidget->MouseWheel(delta);
    return true;
}

void WidgetManager::RehupMouse()
{
    if (mLastDownWidget != nullptr)
    {
        if (mOverWidget != nullptr)
        {
            int32_t localX = 0;
            int32_t localY = 0;
            // While a button is held the hover can only be taken away here; MouseDrag gives it
            // back on the next move.
            if (GetWidgetAt(mLastMouseX, mLastMouseY, &localX, &localY) != mLastDownWidget)
                LeaveOverWidget();
        }
    }
    else if (mMouseIn)
    {
        MouseMove(mLastMouseX, mLastMouseY);
    }
}

bool WidgetManager::KeyChar(char character)
{
    mLastInputUpdateCount = mUpdateCount;
    // Without a default tab widget the character is dropped and does not fall through to the focus
    // widget.
    if (character == '\t' && mKeyDown[VK_CONTROL])
    {
        if (mDefaultTab != nullptr)
            mDefaultTab->KeyChar('\t');
    }
    else if (mFocusWidget != nullptr)
    {
        mFocusWidget->KeyChar(character);
    }
    return true;
}

bool WidgetManager::KeyDown(int32_t key)
{
    mLastInputUpdateCount = mUpdateCount;
    // Recorded before the widget is told, so its handler can read the table. A key outside 0 to
    // 254 is still passed on but not remembered.
    if (key >= 0 && key < kKeyCount)
        mKeyDown[key] = true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int32_t key)
{
    mLastInputUpdateCount = mUpdateCount;
    if (key >= 0 && key < kKeyCount)
        mKeyDown[key] = false;
    // Ctrl+Tab went to the default tab widget; its release goes nowhere.
    if (key == VK_TAB && mKeyDown[VK_CONTROL])
        return true;
    if (mFocusWidget != nullptr)
        mFocusWidget->KeyUp(key);
    return true;
}

} // namespace Vela
