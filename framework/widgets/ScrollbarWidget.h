#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <cstdint>

namespace Vela
{

class Image;
class ScrollListener;
class ScrollbuttonWidget;

// Keeps a value between 0 and maximum - page size and reports every change.
// Its arrow buttons step by 1 and repeat while held, a press on the track
// pages toward it, and the thumb can be dragged. Only the arrows draw.
class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    // Updates an arrow or the track must be held before repeating starts.
    static constexpr int32_t kRepeatDelay = 25;

    ScrollbuttonWidget* mUpButton;   // owned, a child
    ScrollbuttonWidget* mDownButton; // owned, a child
    bool mInvisIfNoScroll = false;
    int32_t mId;
    double mValue = 0;
    double mMaxValue = 0;
    double mPageSize = 0;
    bool mHorizontal = false;
    bool mThumbDragging = false;
    // The thumb's offset along the track when the drag started.
    int32_t mDragThumbStart = 0;
    int32_t mDragStartX = 0;
    int32_t mDragStartY = 0;
    // 0 none, 1 the track before the thumb, 2 the track after it.
    int32_t mPressedOnBar = 0;
    int32_t mUpdateAcc = 0;
    int32_t mButtonAcc = 0;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    ScrollListener* mScrollListener;

    ScrollbarWidget(int32_t id, Image* upArrowImage, Image* downArrowImage,
                    ScrollListener* listener);
    ~ScrollbarWidget() override;

    virtual void SetInvisibleIfNoScroll(bool invisible);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    virtual void ResizeScrollbar(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual bool AtBottom();
    virtual void GoToBottom();
    // A raised box, for bars that draw a thumb.
    virtual void DrawThumbBox(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height);
    virtual int32_t GetTrackSize();
    virtual int32_t GetThumbSize();
    // Measured from the bar's start, so it includes the up button.
    virtual int32_t GetThumbPosition();
    virtual void ClampValue();
    // Measured from the end of the up button.
    virtual void SetThumbPosition(int32_t position);
    // -1 before the thumb, 1 after it, 0 on it.
    virtual int32_t ThumbCompare(int32_t x, int32_t y);

    void Update() override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseReleased(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;

    void ButtonPress(int32_t id) override;
    void ButtonDownTick(int32_t id) override;

private:
    // A range of 0 or less leaves nothing to scroll.
    bool CanScroll() const { return mMaxValue > mPageSize; }
    void StepArrow(int32_t arrow);
};

} // namespace Vela
