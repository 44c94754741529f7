/*
 * Gives widgets base handlers that mostly do nothing, so a subclass supplies only the events it
 * needs. A press or release arrives as one click code, which MouseDown and MouseUp split into a
 * button and a click count for MouseButtonDown and MouseButtonUp. Tab moves the focus along the
 * mTabPrev and mTabNext links by way of the manager.
 */
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/input/VirtualKeys.h"

// The default event handling every widget inherits.

namespace Vela
{

namespace
{

constexpr int32_t kMiddleClick = 3;
constexpr int32_t kLeftButton = 0;
constexpr int32_t kRightButton = 1;
constexpr int32_t kMiddleButton = 2;

} // namespace

void Widget::GotFocus()
{
    mHasFocus = true;
}

void Widget::LostFocus()
{
    mHasFocus = false;
}

void Widget::KeyChar(char /*character*/) {}

void Widget::KeyDown(int32_t key)
{
    if (key != VK_TAB || mWidgetManager == nullptr)
        return;
    // A missing link in the chosen direction leaves the focus where it is.
    Widget* target = mWidgetManager->mKeyDown[VK_SHIFT] ? mTabPrev : mTabNext;
    if (target != nullptr)
        mWidgetManager->SetFocus(target);
}

void Widget::KeyUp(int32_t /*key*/) {}

void Widget::MouseEnter() {}

void Widget::MouseLeave() {}

void Widget::MouseMove(int32_t /*x*/, int32_t /*y*/) {}

void Widget::MouseButtonDown(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/,
                             int32_t /*clickCount*/)
{
}

void Widget::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    // 3 is one middle click, -2 the right button with a count of 2, and 2 the left button with a
    // count of 2. The test for 3 must come first, or the left branch would take it.
    if (clickCode == kMiddleClick)
        MouseButtonDown(x, y, kMiddleButton, 1);
    else if (clickCode < 0)
        MouseButtonDown(x, y, kRightButton, -clickCode);
    else
        MouseButtonDown(x, y, kLeftButton, clickCode);
}

void Widget::MouseButtonUp(int32_t /*x*/, int32_t /*y*/, int32_t /*button*/, int32_t /*clickCount*/)
{
}

void Widget::MouseUp(int32_t x, int32_t y, int32_t clickCode)
{
    // Comes ahead of the button-specific call and carries no button, so it runs for each release.
    MouseReleased(x, y);
    if (clickCode == kMiddleClick)
        MouseButtonUp(x, y, kMiddleButton, 1);
    else if (clickCode < 0)
        MouseButtonUp(x, y, kRightButton, -clickCode);
    else
        MouseButtonUp(x, y, kLeftButton, clickCode);
}

void Widget::MouseReleased(int32_t /*x*/, int32_t /*y*/) {}

void Widget::MouseDrag(int32_t /*x*/, int32_t /*y*/) {}

void Widget::MouseWheel(int32_t /*delta*/) {}

bool Widget::IsPointVisible(int32_t /*x*/, int32_t /*y*/)
{
    return true;
}

} // namespace Vela
