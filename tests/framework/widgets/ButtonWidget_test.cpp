/*
 * Drives a ButtonWidget through its widget manager with mouse moves, presses and updates, then
 * checks what its listener heard, how its fade value moved and what it drew. The input tests go
 * through the manager's mouse calls, while the drawing tests mostly set the state fields directly
 * and call Draw. Drawing goes either to a real image, whose pixels are probed, or to recorders of
 * picture and text calls.
 */
#include "framework/widgets/ButtonWidget.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

class ButtonTest : public ControlTest
{
protected:
    // Id 7 appears in each event text. With the corner at 100,100, a manager position of 110,110
    // reaches the button as 10,10.
    ButtonWidget* mButton = Add(new ButtonWidget(7, &mListener), 100, 100, 80, 30);
};

} // namespace

TEST_F(ButtonTest, PressAndReleaseReachTheListener)
{
    mManager.MousePosition(110, 110);
    Click(110, 110);
    // Pressing at a new position reports the move before the press.
    mManager.MouseDown(120, 120, -1); // any button presses
    mManager.MouseUp(120, 120, -1);
    EXPECT_EQ(mListener.Take(), (Events{"enter 7", "move 7 10,10", "press 7 code 1", "depress 7",
                                        "move 7 20,20", "press 7 code -1", "depress 7"}));

    // A release away from the button completes nothing.
    mManager.MouseDown(110, 110, 2);
    // Dragging off sends "leave", and the release out there then sends no "depress".
    mManager.MousePosition(300, 300);
    mManager.MouseUp(300, 300, 2);
    EXPECT_EQ(mListener.Take(), (Events{"move 7 10,10", "press 7 code 2", "leave 7"}));

    // Nor does one while the application has no focus.
    mManager.MousePosition(110, 110);
    mManager.MouseDown(110, 110, 1);
    // Losing focus ends the press, so the release that follows is silent even though the pointer
    // is still on the button.
    mManager.LostFocus();
    mManager.MouseUp(110, 110, 1);
    EXPECT_EQ(mListener.Take(), (Events{"enter 7", "move 7 10,10", "press 7 code 1"}));
}

TEST_F(ButtonTest, HeldButtonTicksEveryUpdateWhileThePointerIsOnIt)
{
    Updates(3);
    mManager.MousePosition(110, 110);
    mManager.MouseDown(110, 110, 1);
    // Drops the events so far, so that only the ticks are compared next.
    mListener.Take();
    Updates(3);
    EXPECT_EQ(mListener.Take(), (Events{"tick 7", "tick 7", "tick 7"}));
    mManager.MousePosition(10, 10); // dragged off: the ticks pause
    Updates(2);
    EXPECT_EQ(mListener.Take(), (Events{"leave 7"}));
    // Coming back with the button still held resumes the ticks without a second press.
    mManager.MousePosition(111, 111);
    Updates(1);
    EXPECT_EQ(mListener.Take(), (Events{"enter 7", "tick 7"}));
    mManager.MouseUp(111, 111, 1);
    Updates(2);
    EXPECT_EQ(mListener.Take(), (Events{"depress 7"}));
}

TEST_F(ButtonTest, OverPictureFadesByUpdates)
{
    RecordingImage over(80, 30);
    mButton->mOverImage = &over;
    // Added per update: 0.25 reaches 1 in four updates and is held there. Leaving takes off 0.5
    // per update, down to 0. Both steps are exact in binary, which lets the values be compared for
    // equality.
    mButton->mOverAlphaFadeInSpeed = 0.25;
    mButton->mOverAlphaSpeed = 0.5;

    mManager.MousePosition(110, 110);
    std::vector<double> alphas;
    for (int i = 0; i < 5; ++i)
    {
        Updates(1);
        alphas.push_back(mButton->mOverAlpha);
    }
    EXPECT_EQ(alphas, (std::vector<double>{0.25, 0.5, 0.75, 1, 1}));

    mManager.MousePosition(10, 10);
    alphas.clear();
    for (int i = 0; i < 3; ++i)
    {
        Updates(1);
        alphas.push_back(mButton->mOverAlpha);
    }
    EXPECT_EQ(alphas, (std::vector<double>{0.5, 0, 0}));

    // Passed over faster than the fade-in: the fade-out still starts from full.
    mManager.MousePosition(110, 110);
    // Stands for a pointer that leaves before any update has raised the value. Leaving sets it to
    // 1 at once, and the next update takes it to 0.5.
    mButton->mOverAlpha = 0;
    mManager.MousePosition(10, 10);
    EXPECT_EQ(mButton->mOverAlpha, 1);
    Updates(1);
    EXPECT_EQ(mButton->mOverAlpha, 0.5);

    // Without speeds the picture switches at once.
    mButton->mOverAlphaFadeInSpeed = 0;
    mButton->mOverAlphaSpeed = 0;
    mManager.MousePosition(110, 110);
    // The value stays 0 even with the pointer on the button: without speeds it plays no part in
    // the switch.
    EXPECT_EQ(mButton->mOverAlpha, 0);
    mManager.MousePosition(10, 10);
    EXPECT_EQ(mButton->mOverAlpha, 0);
}

TEST_F(ButtonTest, HoverRepaintsOnlyWhenTheLookChanges)
{
    struct Case
    {
        bool overImage;
        Color hiliteLabel;
        bool repainted;
    };
    RecordingImage over(80, 30);
    // Neither an over picture nor a different label colour means no repaint; either one alone is
    // enough for it.
    for (const Case& c : {Case{false, Color(0, 0, 0), false}, Case{false, Color(9, 9, 9), true},
                          Case{true, Color(0, 0, 0), true}})
    {
        mButton->mOverImage = c.overImage ? &over : nullptr;
        mButton->SetColor(ButtonWidget::ColorLabelHilite, c.hiliteLabel);
        // The first position enters the button and the second leaves it. Ending outside also
        // readies the button for the next case.
        for (int32_t x : {110, 10})
        {
            // Cleared before each move, so that the flag tells of that move alone.
            mButton->mDirty = false;
            mManager.MousePosition(x, 110);
            EXPECT_EQ(mButton->mDirty, c.repainted) << c.overImage << " " << x;
        }
    }
}

// The plain style: a grey face with a bevel, lit at the top left at rest and
// at the bottom right while pressed.
TEST_F(ButtonTest, PlainStylePixels)
{
    constexpr uint32_t kFace = 0xFFD4D4D4, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000,
                       kGrey = 0xFF848484, kBack = 0xFF102030;
    struct Probe
    {
        int32_t x, y;
        uint32_t atRest, pressed;
    };
    // Probes the outer line (row and column 0, column 79, row 29), the shade just inside it
    // (column 78, row 28) and the face. Points 77,1 and 78,1 are neighbours on either side of
    // where the inner shade begins.
    const Probe probes[] = {
        {0, 0, kWhite, kBlack},  {5, 0, kWhite, kBlack},  {0, 5, kWhite, kBlack},
        {79, 0, kBlack, kWhite}, {5, 29, kBlack, kWhite}, {79, 29, kBlack, kWhite},
        {5, 28, kGrey, kFace},   {78, 5, kGrey, kFace},   {1, 1, kFace, kGrey},
        {5, 1, kFace, kGrey},    {1, 5, kFace, kGrey},    {40, 15, kFace, kFace},
        {77, 1, kFace, kGrey},   {78, 1, kGrey, kFace},
    };
    // Inverting swaps the two looks, so the pressed colours are due when exactly one of the flags
    // is set: an inverted button that is pressed looks as if at rest.
    for (bool inverted : {false, true})
        for (bool pressed : {false, true})
        {
            mButton->mInverted = inverted;
            mButton->mIsDown = pressed;
            mButton->mIsOver = pressed;
            auto image = MakeFilledImage(90, 40, kBack);
            Graphics g(image.get());
            mButton->Draw(&g);
            for (const Probe& p : probes)
                EXPECT_EQ(PixelAt(*image, p.x, p.y), pressed != inverted ? p.pressed : p.atRest)
                    << p.x << "," << p.y << " inverted " << inverted << " pressed " << pressed;
            // The first pixel past the 80 by 30 face must keep the background.
            EXPECT_EQ(PixelAt(*image, 80, 30), kBack);
        }

    // Without a frame nothing but the label is drawn.
    mButton->mInverted = false;
    mButton->mFrameNoDraw = true;
    auto image = MakeFilledImage(90, 40, kBack);
    Graphics g(image.get());
    mButton->Draw(&g);
    EXPECT_EQ(PixelAt(*image, 0, 0), kBack);
    EXPECT_EQ(PixelAt(*image, 40, 15), kBack);
}

TEST_F(ButtonTest, LabelPlacementAndColours)
{
    std::vector<GridFont::Call> calls;
    GridFont font(&calls);
    mButton->SetFont(&font);
    mButton->mLabel = "OK"; // 14 pixels wide
    mButton->mLabelOffsetX = 2;
    mButton->mLabelOffsetY = 1;
    const int32_t colors[3][3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    // In order, the label colours at rest, under the pointer, and pressed, as the cases below
    // expect.
    mButton->SetColorsRGB(colors, 3);

    struct Case
    {
        // 0 centres the label, (80 - 14) / 2 = 33; 1 puts it at the right edge, 80 - 14 = 66; the
        // other value tried, 5, puts it at the left edge. The label offsets are added to that, and
        // pressing moves it one more pixel right and down: 33 + 2 + 1 = 36.
        int32_t justify;
        bool over, down;
        int32_t x, y;
        uint32_t color;
    };
    // Baseline (ascent + height - ascent / 6 - 1) / 2 = 18.
    const Case cases[] = {
        {0, false, false, 33 + 2, 18 + 1, 0xFF010101},
        {1, false, false, 66 + 2, 18 + 1, 0xFF010101},
        {5, true, false, 0 + 2, 18 + 1, 0xFF020202},
        {0, true, true, 33 + 3, 18 + 2, 0xFF030303},
    };
    for (const Case& c : cases)
    {
        // Emptied so that the single call counted below belongs to this case.
        calls.clear();
        mButton->mLabelJustify = c.justify;
        mButton->mIsOver = c.over;
        mButton->mIsDown = c.down;
        RecordingImage screen(200, 100);
        Graphics g(&screen);
        mButton->Draw(&g);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].mText, "OK");
        EXPECT_EQ(calls[0].mX, c.x) << c.justify;
        EXPECT_EQ(calls[0].mY, c.y) << c.justify;
        EXPECT_EQ(calls[0].mColor, c.color) << c.justify;
    }
}

// Which picture the image style draws, told apart by the images' widths.
TEST_F(ButtonTest, ImageStyleChoosesThePictureOfTheState)
{
    RecordingImage normal(80, 30), over(81, 30), down(82, 30), disabled(83, 30);
    mButton->mButtonImage = &normal;
    mButton->mOverImage = &over;
    mButton->mDisabledImage = &disabled;

    struct Case
    {
        // Without a down picture, a pressed button draws its over picture shifted to 1,1; with
        // one, the down picture stays at 0,0.
        bool withDown;
        // Disabled wins over a fade in progress: at alpha 0.5 its picture is still drawn alone.
        bool over, down, disabled;
        // Above 0 with the pointer away, the normal picture is drawn in full and the over picture
        // on top of it. Alpha 0.5 gives 127 of 255, the 7f in the expected text.
        double alpha;
        Events blits;
    };
    const Case cases[] = {
        {true, false, false, false, 0, {"Blt @0,0 (0,0,80,30) #ffffffff m0"}},
        {true, true, false, false, 0, {"Blt @0,0 (0,0,81,30) #ffffffff m0"}},
        {true,
         false,
         false,
         false,
         0.5,
         {"Blt @0,0 (0,0,80,30) #ffffffff m0", "Blt @0,0 (0,0,81,30) #7fffffff m0"}},
        {true, false, false, true, 0.5, {"Blt @0,0 (0,0,83,30) #ffffffff m0"}},
        {true, true, true, false, 0, {"Blt @0,0 (0,0,82,30) #ffffffff m0"}},
        {false, true, true, false, 0, {"Blt @1,1 (0,0,81,30) #ffffffff m0"}},
    };
    for (const Case& c : cases)
    {
        mButton->mDownImage = c.withDown ? &down : nullptr;
        mButton->mIsOver = c.over;
        mButton->mIsDown = c.down;
        mButton->mDisabled = c.disabled;
        mButton->mOverAlpha = c.alpha;
        RecordingImage screen(200, 100);
        Graphics g(&screen);
        mButton->Draw(&g);
        EXPECT_EQ(screen.mCalls, c.blits) << c.over << c.down << c.disabled << c.alpha;
        // The fade must leave the graphics state as it found it, or later drawing would be tinted
        // too.
        EXPECT_FALSE(g.GetColorizeImages());
    }

    // A rectangle of the button image stands for a picture of its own.
    mButton->mOverImage = nullptr;
    // Used here because mOverImage is null: the over look comes from the button image, starting at
    // row 10 and 20 rows high.
    mButton->mOverRect = Rect(0, 10, 80, 20);
    mButton->mIsOver = true;
    mButton->mIsDown = false;
    mButton->mDisabled = false;
    mButton->mOverAlpha = 0;
    mButton->mColorize = true;
    // The recorded text puts alpha first: 40, 10, 20, 30 become 28, 0a, 14, 1e.
    mButton->mColorizeColor = Color(10, 20, 30, 40);
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    mButton->Draw(&g);
    EXPECT_EQ(screen.mCalls, (Events{"Blt @0,0 (0,10,80,20) #280a141e m0"}));
}

TEST_F(ButtonTest, NothingDrawnWhenToldSo)
{
    // This flag suppresses everything, label included, whereas mFrameNoDraw leaves out only the
    // frame.
    mButton->mBtnNoDraw = true;
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    mButton->Draw(&g);
    EXPECT_TRUE(screen.mCalls.empty());
}
