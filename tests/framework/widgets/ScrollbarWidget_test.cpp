/*
 * Drives a scrollbar with its two arrow buttons through simulated mouse input and frame updates,
 * then checks the value, the thumb geometry and the events sent to the listener. The value runs
 * from 0 to the maximum less the page size, and the thumb's place on the track is derived from it.
 * Held presses depend on the number of updates rather than on clock time, which makes the repeat
 * timing exact. A separate test draws one arrow button by itself in several states.
 */
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/ScrollbuttonWidget.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

// A vertical bar at (200, 100), 20 x 220: arrows of 20 at both ends, a track of 180.
class ScrollbarTest : public ControlTest
{
protected:
    ScrollbarWidget* mBar = Add(new ScrollbarWidget(3, nullptr, nullptr, &mListener), 0, 0, 0, 0);

    void SetUp() override
    {
        // The bar is created without a size, and this call lays out the track and arrows. The
        // range of 100 and page of 10 let the value run from 0 to 90. Events from this preparation
        // are then discarded.
        mBar->ResizeScrollbar(200, 100, 20, 220);
        mBar->SetMaxValue(100);
        mBar->SetPageSize(10);
        mListener.Take();
    }

    // The value after each of `count` updates.
    std::vector<double> ValuesOverUpdates(int32_t count)
    {
        // Entry i holds the value after update i + 1, which matters when the tests below turn
        // indexes into update numbers.
        std::vector<double> values;
        for (int32_t i = 0; i < count; ++i)
        {
            mManager.UpdateFrame();
            values.push_back(mBar->mValue);
        }
        return values;
    }
};

} // namespace

TEST_F(ScrollbarTest, ValueIsClampedAndReported)
{
    EXPECT_EQ(mBar->GetTrackSize(), 180);
    // The thumb takes the page's share of the track: 180 x 10 / 100 = 18, leaving 162 pixels of
    // travel.
    EXPECT_EQ(mBar->GetThumbSize(), 18);
    mBar->SetValue(30);
    EXPECT_EQ(mListener.Take(), (Events{"scroll 3 30"}));
    EXPECT_EQ(mBar->GetThumbPosition(), 20 + 54); // 162 x 30 / 90
    // A value changed by the clamping is reported twice.
    mBar->SetValue(95);
    EXPECT_EQ(mListener.Take(), (Events{"scroll 3 90", "scroll 3 90"}));
    EXPECT_TRUE(mBar->AtBottom());
    mBar->SetValue(-2);
    EXPECT_EQ(mListener.Take(), (Events{"scroll 3 0", "scroll 3 0"}));
    mBar->GoToBottom();
    EXPECT_EQ(mBar->mValue, 90);
    // The bottom is at 90, and AtBottom allows a distance of up to 1: 89 still counts while 88.9
    // does not.
    mBar->SetValue(88.9);
    EXPECT_FALSE(mBar->AtBottom());
    mBar->SetValue(89);
    EXPECT_TRUE(mBar->AtBottom());
    // A shorter range clamps the value at once.
    mListener.Take();
    mBar->SetMaxValue(50);
    EXPECT_EQ(mListener.Take(), (Events{"scroll 3 40"}));
}

TEST_F(ScrollbarTest, NothingToScrollDisablesOrHidesTheBar)
{
    struct Case
    {
        double max;
        bool invisible;
        bool enabled;
    };
    // The page size is 10, so a maximum of 5 or 10 leaves nothing to scroll and 11 is the first
    // that does. The arrows must share the bar's disabled and visible state.
    for (const Case& c : {Case{5, false, false}, Case{10, false, false}, Case{11, false, true},
                          Case{10, true, false}, Case{11, true, true}})
    {
        mBar->SetInvisibleIfNoScroll(c.invisible);
        mBar->SetMaxValue(c.max);
        for (Widget* w : {static_cast<Widget*>(mBar), static_cast<Widget*>(mBar->mUpButton),
                          static_cast<Widget*>(mBar->mDownButton)})
        {
            EXPECT_EQ(w->mDisabled, !c.enabled) << c.max;
            EXPECT_EQ(w->mVisible, c.enabled || !c.invisible) << c.max;
        }
        EXPECT_EQ(mBar->mValue, 0);
        if (!c.enabled)
        {
            // Neither a zero range nor an empty travel divides.
            EXPECT_EQ(mBar->GetThumbSize(), 0);
            EXPECT_EQ(mBar->GetThumbPosition(), 20);
            mBar->SetThumbPosition(30);
            EXPECT_EQ(mBar->mValue, 0);
        }
        // The fourth case leaves the bar hidden, so it is shown again here to give the next case
        // the same start as the others.
        mBar->mInvisIfNoScroll = false;
        mBar->SetVisible(true);
    }
}

TEST_F(ScrollbarTest, HeldArrowStepsOnceThenRepeatsAfter25Updates)
{
    mManager.MouseDown(205, 305, 1); // the down arrow
    EXPECT_EQ(mBar->mValue, 1);
    // The press itself steps to 1. That value holds for 24 updates, then the 25th, 26th and 27th
    // each add one step.
    std::vector<double> expected(24, 1);
    for (double v : {2, 3, 4})
        expected.push_back(v);
    EXPECT_EQ(ValuesOverUpdates(27), expected);
    mManager.MouseUp(205, 305, 1);
    EXPECT_EQ(ValuesOverUpdates(3), (std::vector<double>{4, 4, 4}));

    // The up arrow steps back; the ends hold.
    Click(205, 105);
    EXPECT_EQ(mBar->mValue, 3);
    mBar->SetValue(0);
    Click(205, 105);
    EXPECT_EQ(mBar->mValue, 0);
}

TEST_F(ScrollbarTest, HeldTrackPagesEvery5UpdatesAfter25UntilTheThumbArrives)
{
    // Thumb at 20..38; the press at 150 is below it.
    mManager.MouseDown(205, 250, 1);
    // 2 stands for a press below the thumb, 1 for one above it, and 0 for no paging in progress.
    EXPECT_EQ(mBar->mPressedOnBar, 2);
    const std::vector<double> values = ValuesOverUpdates(60);
    std::vector<int32_t> changes;
    // Collects the numbers of the updates that changed the value, counted from 1, hence the + 1.
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] != values[i - 1])
            changes.push_back(static_cast<int32_t>(i) + 1);
    // Unlike an arrow, the track does nothing at the press: the first page of 10 comes with update
    // 25.
    EXPECT_EQ(values[23], 0);
    EXPECT_EQ(values[24], 10);
    EXPECT_EQ(changes, (std::vector<int32_t>{25, 30, 35, 40, 45, 50, 55}));
    EXPECT_EQ(values.back(), 70); // the thumb (146..164) now covers the pointer
    EXPECT_EQ(mBar->mPressedOnBar, 0);
    mManager.MouseUp(205, 250, 1);

    // Above the thumb pages up.
    mManager.MouseDown(205, 130, 1);
    // The thumb now starts at 146, and this press is at 30 within the bar.
    EXPECT_EQ(mBar->mPressedOnBar, 1);
    Updates(25);
    EXPECT_EQ(mBar->mValue, 60);
    mManager.MouseUp(205, 130, 1);
}

TEST_F(ScrollbarTest, DraggingTheThumbMovesTheValueInProportion)
{
    // The press at 105 is 4 pixels into the thumb, and that offset is kept during the drag. Moving
    // 27 pixels puts the thumb 108 along its travel, so the value is 90 x 108 / 162 = 60.
    mBar->SetValue(45); // thumb at 20 + 81 = 101
    mManager.MouseDown(205, 100 + 105, 1);
    ASSERT_TRUE(mBar->mThumbDragging);
    mManager.MousePosition(290, 100 + 105 + 27); // x does not matter on a vertical bar
    EXPECT_DOUBLE_EQ(mBar->mValue, 90.0 * (81 + 27) / 162);
    // Far above the track the value stops at 0.
    mManager.MousePosition(205, 100 + 105 - 500);
    EXPECT_EQ(mBar->mValue, 0);
    mManager.MouseUp(205, 0, 1);
    EXPECT_FALSE(mBar->mThumbDragging);

    // The direction is set before the resize, which then puts the down arrow at the right end. The
    // value is still 0, so the thumb starts at x = 20, and a move of 81, half the travel, gives
    // 45.
    mBar->SetHorizontal(true);
    mBar->ResizeScrollbar(0, 500, 220, 20);
    EXPECT_EQ(mBar->mDownButton->GetRect(), Rect(200, 0, 20, 20));
    mManager.MouseDown(25, 505, 1);
    mManager.MousePosition(25 + 81, 590);
    EXPECT_DOUBLE_EQ(mBar->mValue, 45);
    mManager.MouseUp(25, 505, 1);
}

TEST(ScrollbuttonWidget, DrawsTheHiliteCellWhenOverOrDown)
{
    RecordingImage arrow(40, 20);
    ScrollbuttonWidget button(1, &arrow, nullptr, 0);
    button.Resize(0, 0, 20, 20);
    struct Case
    {
        bool over, down, disabled;
        Events blits;
    };
    // The 40-pixel image holds two cells of 20: the normal one, drawn in every case, and the
    // hilite one, drawn over it. Held down, the hilite cell moves by one pixel in both directions.
    // A disabled button ignores both flags.
    const Case cases[] = {
        {false, false, false, {"Blt @0,0 (0,0,20,20) #ffffffff m0"}},
        {true,
         false,
         false,
         {"Blt @0,0 (0,0,20,20) #ffffffff m0", "Blt @0,0 (20,0,20,20) #ffffffff m0"}},
        {true,
         true,
         false,
         {"Blt @0,0 (0,0,20,20) #ffffffff m0", "Blt @1,1 (20,0,19,19) #ffffffff m0"}},
        {true, true, true, {"Blt @0,0 (0,0,20,20) #ffffffff m0"}},
    };
    for (const Case& c : cases)
    {
        button.mIsOver = c.over;
        button.mIsDown = c.down;
        button.mDisabled = c.disabled;
        RecordingImage screen(100, 100);
        Graphics g(&screen);
        // The clip cuts the shifted cell to 19 x 19, as the expected blits for the pressed state
        // show.
        g.ClipRect(0, 0, 20, 20);
        button.Draw(&g);
        EXPECT_EQ(screen.mCalls, c.blits) << c.over << c.down << c.disabled;
    }
}
