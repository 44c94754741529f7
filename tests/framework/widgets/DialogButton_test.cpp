/*
 * Checks how a dialog button picks its box image, label position and label colour from its state.
 * No manager or input is involved: Draw sets the state flags directly and paints once into two
 * logs, the screen's for images and fills and the font's for the label. The tests then look at the
 * first screen call, which shows the chosen source and position, and at the single label call.
 */
#include "framework/widgets/DialogButton.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

// A 90 x 30 button over a component image of four 30 x 30 state cells.
class DialogButtonTest : public ::testing::Test
{
protected:
    std::vector<GridFont::Call> mCalls;
    RecordingImage mComponent{120, 30};
    DialogButton mButton{&mComponent, 1000, nullptr};
    RecordingImage mScreen{200, 100};

    DialogButtonTest()
    {
        // This font ends with the constructor, so the tests rely on SetFont keeping a duplicate,
        // which still writes to mCalls.
        GridFont font(&mCalls);
        font.mAscentPadding = 2;
        mButton.SetFont(&font);
        mButton.mLabel = "OK";
        mButton.Resize(0, 0, 90, 30);
    }
    void Draw(bool over, bool down, bool disabled = false)
    {
        mButton.mIsOver = over;
        mButton.mIsDown = down;
        mButton.mDisabled = disabled;
        // Both logs are emptied so that front() and mCalls[0] belong to this draw.
        mScreen.mCalls.clear();
        mCalls.clear();
        Graphics g(&mScreen);
        mButton.Draw(&g);
        EXPECT_FALSE(g.GetColorizeImages());
    }
};

} // namespace

TEST_F(DialogButtonTest, WholeImageBoxAndLabelShiftTogetherWhenPressed)
{
    EXPECT_TRUE(mButton.mHandCursor);
    Draw(false, false);
    // Without state rectangles the whole 120 x 30 image is the box. It is cut into thirds, so the
    // first corner is 40 x 10.
    EXPECT_EQ(mScreen.mCalls.front(), "Blt @0,0 (0,0,40,10) #ffffffff m0");
    ASSERT_EQ(mCalls.size(), 1u);
    // Baseline (ascent + height - ascent / 6 - padding - 1) / 2 = 17.
    EXPECT_EQ(mCalls[0].mX, (90 - 14) / 2);
    // In numbers: (8 + 30 - 1 - 2 - 1) / 2 = 17, where 8 / 6 is cut to 1.
    EXPECT_EQ(mCalls[0].mY, 17);
    EXPECT_EQ(mCalls[0].mColor, 0xFFFFFFFF);

    Draw(true, true);
    EXPECT_EQ(mScreen.mCalls.front(), "Blt @1,1 (0,0,40,10) #ffffffff m0");
    EXPECT_EQ(mCalls[0].mX, (90 - 14) / 2 + 1);
    EXPECT_EQ(mCalls[0].mY, 18);
}

TEST_F(DialogButtonTest, StateRectanglesChooseTheBoxAndOnlyTheLabelShifts)
{
    mButton.mNormalRect = Rect(0, 0, 30, 30);
    mButton.mOverRect = Rect(30, 0, 30, 30);
    mButton.mDownRect = Rect(60, 0, 30, 30);
    mButton.mDisabledRect = Rect(90, 0, 30, 30);
    mButton.mTextOffsetX = 3;
    mButton.SetColor(ButtonWidget::ColorLabelHilite, Color(1, 2, 3));
    struct Case
    {
        bool over, down, disabled;
        int32_t sourceX;
        int32_t labelX;
        uint32_t color;
    };
    // The label starts at (90 - 14) / 2 + 3 = 41 and moves to 42 when pressed, while the box stays
    // at 0,0. Each 30 x 30 cell has 10 x 10 corners. The highlight colour goes with the over flag.
    const Case cases[] = {
        {false, false, false, 0, 41, 0xFFFFFFFF},
        {true, false, false, 30, 41, 0xFF010203},
        {true, true, false, 60, 42, 0xFF010203},
        {false, false, true, 90, 41, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        Draw(c.over, c.down, c.disabled);
        EXPECT_EQ(mScreen.mCalls.front(),
                  "Blt @0,0 (" + std::to_string(c.sourceX) + ",0,10,10) #ffffffff m0");
        ASSERT_EQ(mCalls.size(), 1u);
        EXPECT_EQ(mCalls[0].mX, c.labelX);
        EXPECT_EQ(mCalls[0].mColor, c.color);
    }
}

TEST_F(DialogButtonTest, WithoutAComponentImageItIsAPlainButton)
{
    mButton.mComponentImage = nullptr;
    Draw(false, false);
    EXPECT_EQ(mScreen.mCalls.front(), "FillRect (0,0,90,30) #ffd4d4d4 m0");
    // Suppresses the fill too. The label would not show up here, since GridFont writes only to its
    // own log.
    mButton.mBtnNoDraw = true;
    Draw(false, false);
    EXPECT_TRUE(mScreen.mCalls.empty());
}
