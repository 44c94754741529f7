/*
 * Turns arrow presses, track presses and thumb drags into one value and reports it to a
 * ScrollListener. These inputs all end in SetValue, which relies on ClampValue to keep the value
 * in range and to enable or hide the bar. The thumb's size and place are computed from the value,
 * page and maximum whenever needed, so there is no stored geometry to keep in step. Track paging
 * is driven by Update, and arrow repeats by the buttons' ButtonDownTick calls.
 */
#include "framework/widgets/ScrollbarWidget.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/ScrollbuttonWidget.h"

#include <algorithm>

namespace Vela
{

namespace
{

constexpr int32_t kUpArrow = 0;
constexpr int32_t kDownArrow = 1;
constexpr int32_t kTrackBefore = 1;
constexpr int32_t kTrackAfter = 2;
// After the first page, the track repeats every 5 updates.
constexpr int32_t kTrackRepeatRestart = 20;

} // namespace

// Starts disabled because maximum and page size are both 0; ClampValue enables the bar and its
// arrows once the maximum exceeds the page. The buttons report back here, told apart by the ids
// kUpArrow and kDownArrow.
ScrollbarWidget::ScrollbarWidget(int32_t id, Image* upArrowImage, Image* downArrowImage,
                                 ScrollListener* listener)
    : mUpButton(new ScrollbuttonWidget(kUpArrow, upArrowImage, this, 0)),
      mDownButton(new ScrollbuttonWidget(kDownArrow, downArrowImage, this, 0)), mId(id),
      mScrollListener(listener)
{
    mDisabled = true;
    mUpButton->mDisabled = true;
    mDownButton->mDisabled = true;
    AddWidget(mUpButton);
    AddWidget(mDownButton);
}

ScrollbarWidget::~ScrollbarWidget()
{
    // The buttons are taken out of the child list before deletion so that it holds no dangling
    // pointers.
    RemoveWidget(mUpButton);
    RemoveWidget(mDownButton);
    delete mUpButton;
    delete mDownButton;
}

// Hides the bar at once, even if it can scroll; the next ClampValue call decides its visibility.
// Passing false leaves the current visibility as it is.
void ScrollbarWidget::SetInvisibleIfNoScroll(bool invisible)
{
    mInvisIfNoScroll = invisible;
    if (invisible)
    {
        SetVisible(false);
        mUpButton->SetVisible(false);
        mDownButton->SetVisible(false);
    }
}

void ScrollbarWidget::SetMaxValue(double maxValue)
{
    mMaxValue = maxValue;
    ClampValue();
    Invalidate();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    Invalidate();
}

// Reports the position even when it did not change. An out-of-range value is reported twice, first
// by ClampValue and then here, so listeners must accept repeats.
void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampValue();
    if (mScrollListener != nullptr)
        mScrollListener->ScrollPosition(mId, mValue);
    Invalidate();
}

// Does not move the arrows, so call it before ResizeScrollbar.
void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

// Use this instead of plain Resize, which would leave the arrows at their old places. A vertical
// bar 16 wide and 200 high puts the lower arrow at y 184.
void ScrollbarWidget::ResizeScrollbar(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Resize(x, y, width, height);
    // The arrows are squares as thick as the bar.
    if (mHorizontal)
    {
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    }
    else
    {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

// Within 1 of the end counts as the bottom, and so does content that fits on one page.
bool ScrollbarWidget::AtBottom()
{
    return mMaxValue - mPageSize - mValue <= 1;
}

void ScrollbarWidget::GoToBottom()
{
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

void ScrollbarWidget::DrawThumbBox(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The fill order settles shared corners: the grey inner edges are drawn last and cover the
    // ends of the white ones.
    g->SetColor(Color(212, 212, 212));
    g->FillRect(x, y, width, height);
    g->SetColor(Color(255, 255, 255));
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Color(0, 0, 0));
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    g->SetColor(Color(132, 132, 132));
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

int32_t ScrollbarWidget::GetTrackSize()
{
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

// The thumb takes the page's share of the track, but at least 8 pixels: a track of 168, page 10
// and maximum 40 give 42.
int32_t ScrollbarWidget::GetThumbSize()
{
    if (!CanScroll())
        return 0;
    const int32_t size = static_cast<int32_t>(GetTrackSize() * mPageSize / mMaxValue + 0.5);
    return std::max(8, size);
}

int32_t ScrollbarWidget::GetThumbPosition()
{
    if (!CanScroll())
        return mUpButton->mWidth;
    // Continuing with those numbers, value 15 gives 126 * 15 / 30 = 63, plus an arrow of 16, so
    // 79. CanScroll above guarantees that the divisor is positive.
    const double range = (GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize);
    return static_cast<int32_t>(range + 0.5) + mUpButton->mWidth;
}

void ScrollbarWidget::ClampValue()
{
    const double oldValue = mValue;
    // The outer max wins when the page exceeds the maximum, so the value becomes 0 instead of
    // negative.
    mValue = std::max(0.0, std::min(mValue, mMaxValue - mPageSize));

    const bool canScroll = CanScroll();
    SetDisabled(!canScroll);
    mUpButton->SetDisabled(!canScroll);
    mDownButton->SetDisabled(!canScroll);
    if (mInvisIfNoScroll)
    {
        SetVisible(canScroll);
        mUpButton->SetVisible(canScroll);
        mDownButton->SetVisible(canScroll);
    }

    if (mValue != oldValue && mScrollListener != nullptr)
        mScrollListener->ScrollPosition(mId, mValue);
}

// The inverse of GetThumbPosition without the arrow: 63 of 126 pixels over a range of 30 gives 15.
// Travel is 0 or less on a bar too short for its thumb, and dividing by it must be avoided.
void ScrollbarWidget::SetThumbPosition(int32_t position)
{
    const int32_t travel = GetTrackSize() - GetThumbSize();
    if (!CanScroll() || travel <= 0)
        return;
    SetValue((mMaxValue - mPageSize) * position / travel);
}

int32_t ScrollbarWidget::ThumbCompare(int32_t x, int32_t y)
{
    const int32_t along = mHorizontal ? x : y;
    const int32_t thumbPosition = GetThumbPosition();
    if (along < thumbPosition)
        return -1;
    if (along >= thumbPosition + GetThumbSize())
        return 1;
    return 0;
}

// Pages while the pointer is still on the pressed side of the thumb. The press itself moves
// nothing; the first page comes on the 25th update. If a page carries the thumb past the pointer,
// paging ends instead of turning back.
void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mPressedOnBar == 0)
        return;
    const bool before = mPressedOnBar == kTrackBefore;
    if (ThumbCompare(mLastMouseX, mLastMouseY) == (before ? -1 : 1))
    {
        if (++mUpdateAcc >= kRepeatDelay)
        {
            SetValue(before ? mValue - mPageSize : mValue + mPageSize);
            mUpdateAcc = kTrackRepeatRestart;
        }
    }
    else
    {
        // The thumb has reached the pointer.
        mPressedOnBar = 0;
        Invalidate();
    }
}

void ScrollbarWidget::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    Widget::MouseDown(x, y, clickCode);
    if (!mDisabled)
    {
        const int32_t where = ThumbCompare(x, y);
        if (where == -1)
        {
            mPressedOnBar = kTrackBefore;
            mUpdateAcc = 0;
        }
        else if (where == 1)
        {
            mPressedOnBar = kTrackAfter;
            mUpdateAcc = 0;
        }
        else
        {
            mThumbDragging = true;
            // Stored without the arrow's width because SetThumbPosition measures from the end of
            // the arrow.
            mDragThumbStart = GetThumbPosition() - mUpButton->mWidth;
            mDragStartX = x;
            mDragStartY = y;
        }
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseReleased(int32_t /*x*/, int32_t /*y*/)
{
    mPressedOnBar = 0;
    mThumbDragging = false;
    Invalidate();
}

// Works from the drag's start, not the last position, so rounding does not build up. Positions
// beyond the track are clamped by SetValue.
void ScrollbarWidget::MouseDrag(int32_t x, int32_t y)
{
    if (mThumbDragging)
    {
        if (mHorizontal)
            SetThumbPosition(mDragThumbStart + x - mDragStartX);
        else
            SetThumbPosition(mDragThumbStart + y - mDragStartY);
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::StepArrow(int32_t arrow)
{
    if (arrow == kUpArrow)
        SetValue(mValue - 1);
    else if (arrow == kDownArrow)
        SetValue(mValue + 1);
}

// Steps at once, unlike a press on the track, and restarts the count for repeating.
void ScrollbarWidget::ButtonPress(int32_t id)
{
    mButtonAcc = 0;
    StepArrow(id);
}

void ScrollbarWidget::ButtonDownTick(int32_t id)
{
    if (++mButtonAcc >= kRepeatDelay)
    {
        StepArrow(id);
        // Leaves the count one short of the delay, so after the first repeat each further tick
        // steps again.
        mButtonAcc = kRepeatDelay - 1;
    }
}

} // namespace Vela
