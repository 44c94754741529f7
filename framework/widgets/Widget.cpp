/*
 * Holds a widget's visibility, enabling, colours and rectangle, and turns changes to them into
 * repaints. The setters for visibility, enabling and geometry return early when nothing changes.
 * While a manager is attached, changes that can alter what lies under a resting pointer are also
 * passed to it. Without one, the widget just stores its state and marks itself for repainting.
 */
#include "framework/widgets/Widget.h"

#include "framework/app/CursorType.h"
#include "framework/app/VelaAppBase.h"
#include "framework/widgets/WidgetManager.h"

namespace Vela
{

Widget::Widget() = default;

Widget::~Widget() = default;

void Widget::ZOrderChanged() {}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    // Hiding uncovers what lies below; showing only paints the widget and
    // what lies above it.
    if (visible)
        Invalidate();
    else
        InvalidateFull();
    // The pointer may now be over a different widget although it has not moved.
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::SetColorsRGBA(const int32_t (*colors)[4], int32_t count)
{
    // Drops entries of a longer earlier table; a count of 0 leaves the table empty, so lookups use
    // their fallbacks.
    mColors.clear();
    for (int32_t i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2], colors[i][3]));
    Invalidate();
}

void Widget::SetColorsRGB(const int32_t (*colors)[3], int32_t count)
{
    mColors.clear();
    for (int32_t i = 0; i < count; ++i)
        SetColor(i, Color(colors[i][0], colors[i][1], colors[i][2]));
    Invalidate();
}

void Widget::SetColor(int32_t index, const Color& color)
{
    if (index < 0)
        return;
    // Setting index 5 in a table of two grows it to six. Entries 2 to 4 become default colours,
    // which GetColorWithDefault then returns instead of the caller's default.
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1);
    mColors[static_cast<size_t>(index)] = color;
    Invalidate();
}

Color Widget::GetColorWithDefault(int32_t index, const Color& defaultColor) const
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return defaultColor;
    return mColors[static_cast<size_t>(index)];
}

// The result refers into the table, so it must not be kept across a call that grows or clears the
// colours.
const Color& Widget::GetColor(int32_t index) const
{
    static const Color kMissingColor;
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return kMissingColor;
    return mColors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    // Set before the manager is told, so code it calls back already sees the new state.
    mDisabled = disabled;
    if (disabled && mWidgetManager != nullptr)
        mWidgetManager->DisableWidget(this);
    Invalidate();
    // An enabled widget under the pointer becomes the one under it at once.
    if (!disabled && mWidgetManager != nullptr &&
        Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->MouseMove(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::SetHandCursor(bool on)
{
    if (gVelaApp != nullptr)
        gVelaApp->SetCursorType(on ? CursorType::Hand : CursorType::Arrow);
}

void Widget::ResizeToRect(const Rect& rect)
{
    Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    // Must come before the fields change, because the siblings to repaint are found from the
    // current rectangle.
    InvalidateFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    Invalidate();
    if (mWidgetManager != nullptr)
        mWidgetManager->RehupMouse();
}

void Widget::Move(int32_t x, int32_t y)
{
    Resize(x, y, mWidth, mHeight);
}

bool Widget::WantsFocus()
{
    return mWantsFocus;
}

void Widget::DrawOverlay(Graphics* /*g*/) {}

bool Widget::Contains(int32_t x, int32_t y) const
{
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

Rect Widget::GetInsetRect() const
{
    // In the parent's coordinates: a 100 by 40 widget at (10, 20) with insets left 5, top 2, right
    // 5, bottom 3 gives (15, 22), 90 by 35.
    return Rect(mX + mMouseInsets.mLeft, mY + mMouseInsets.mTop,
                mWidth - mMouseInsets.mLeft - mMouseInsets.mRight,
                mHeight - mMouseInsets.mTop - mMouseInsets.mBottom);
}

void Widget::DeferOverlay(int32_t priority)
{
    // Without a manager the request is dropped, not kept for later.
    if (mWidgetManager != nullptr)
        mWidgetManager->DeferOverlay(this, priority);
}

} // namespace Vela
