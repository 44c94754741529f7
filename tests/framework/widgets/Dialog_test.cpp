/*
 * Tests a dialog together with its buttons, which are separate top-level widgets in the manager
 * and not children of the dialog. The dialog therefore has to carry them along itself, and the
 * tests check this for layout, dragging, stacking order and removal. A click goes from the manager
 * to a button, then through the dialog's ButtonPress and ButtonDepress to the dialog listener, and
 * the release also sets mResult. Height and drawing tests call the dialog directly and compare
 * against the fixed metrics of GridFont.
 */
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

class DialogTest : public ControlTest
{
protected:
    std::vector<GridFont::Call> mCalls;
    GridFont mFont{&mCalls};

    Dialog* MakeDialog(int32_t mode, const std::string& header = "Header",
                       const std::string& lines = "Lines", const std::string& footer = "Footer",
                       Image* buttonImage = nullptr)
    {
        // The null first image makes the dialog draw its plain box, and 5 is the id that the
        // listener log shows for it.
        auto* dialog = new Dialog(nullptr, buttonImage, 5, true, header, lines, footer, mode);
        dialog->mDialogListener = &mListener;
        dialog->SetHeaderFont(&mFont);
        dialog->SetLinesFont(&mFont);
        // Button rectangles are in manager coordinates, so the (100, 100) given here is part of
        // the expected values.
        return Add(dialog, 100, 100, 400, 200);
    }
};

} // namespace

TEST_F(DialogTest, ButtonModesLabelsAndLayout)
{
    struct Case
    {
        int32_t mode;
        // A null label means that the mode creates no such button.
        const char* yes;
        const char* no;
        Rect yesRect;
        Rect noRect;
    };
    // Buttons sit inside the 24-pixel background insets at the bottom.
    const Case cases[] = {
        {1, "YES", "NO", Rect(124, 252, 172, 24), Rect(304, 252, 172, 24)},
        {2, "OK", "CANCEL", Rect(124, 252, 172, 24), Rect(304, 252, 172, 24)},
        {3, "Footer", nullptr, Rect(124, 252, 352, 24), Rect()},
        {0, nullptr, nullptr, Rect(), Rect()},
    };
    for (const Case& c : cases)
    {
        Dialog* dialog = MakeDialog(c.mode);
        // An assertion, not an expectation, because the lines below dereference the buttons.
        ASSERT_EQ(dialog->mYesButton != nullptr, c.yes != nullptr) << c.mode;
        ASSERT_EQ(dialog->mNoButton != nullptr, c.no != nullptr) << c.mode;
        if (c.yes != nullptr)
        {
            EXPECT_EQ(dialog->mYesButton->mLabel, c.yes);
            EXPECT_EQ(dialog->mYesButton->mId, 1000);
            // The inner width is 400 - 48 = 352. Two buttons with 8 between them get (352 - 8) / 2
            // = 172 each, a single one gets all 352, and the top is 300 - 24 - 24 = 252.
            EXPECT_EQ(dialog->mYesButton->GetRect(), c.yesRect) << c.mode;
            EXPECT_EQ(dialog->mYesButton->mParent, &mManager); // a top-level widget
        }
        if (c.no != nullptr)
        {
            EXPECT_EQ(dialog->mNoButton->mLabel, c.no);
            EXPECT_EQ(dialog->mNoButton->mId, 1001);
            EXPECT_EQ(dialog->mNoButton->GetRect(), c.noRect) << c.mode;
        }
        // Takes the dialog out of the manager only; the fixture still owns it until TearDown.
        mManager.RemoveWidget(dialog);
        EXPECT_TRUE(mManager.mWidgets.empty()); // the buttons leave with it
    }

    // Side padding and spacing narrow the two buttons; a button image sets their height.
    RecordingImage buttonImage(30, 33);
    Dialog* dialog = MakeDialog(1, "", "", "", &buttonImage);
    dialog->mButtonSidePadding = 10;
    dialog->mButtonHorzSpacing = 20;
    // The two fields above are plain values, so a new layout is needed to apply them.
    dialog->Resize(0, 0, 300, 150);
    // The width is (300 - 48 - 2 * 10 - 20) / 2 = 106. The buttons start at 24 + 10 = 34 and 34 +
    // 106 + 20 = 160, and the top is 150 - 24 - 33 = 93.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(34, 93, 106, 33));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Rect(160, 93, 106, 33));
}

TEST_F(DialogTest, ButtonsReportToTheListenerAndSetTheResult)
{
    Dialog* dialog = MakeDialog(1);
    // A release away from the button completes nothing.
    mManager.MouseDown(130, 260, 1);
    // The pointer leaves the button while it is held down, so the release logs no depress and the
    // result stays unset.
    mManager.MousePosition(20, 20);
    mManager.MouseUp(20, 20, 1);
    EXPECT_EQ(mListener.Take(), (Events{"dialog press 5 1000"}));
    EXPECT_EQ(dialog->mResult, Dialog::kNoResult);

    Click(310, 260);
    EXPECT_EQ(mListener.Take(), (Events{"dialog press 5 1001", "dialog depress 5 1001"}));
    EXPECT_EQ(dialog->mResult, 1001);
    Click(130, 260);
    EXPECT_EQ(dialog->mResult, 1000);
    // Ids other than the two buttons' are ignored.
    dialog->ButtonPress(7);
    // Called directly, since no button with this id exists. The log below holds only the click
    // before it.
    dialog->ButtonDepress(7);
    EXPECT_EQ(mListener.Take(), (Events{"dialog press 5 1000", "dialog depress 5 1000"}));
    EXPECT_EQ(dialog->mResult, 1000);
}

TEST_F(DialogTest, DraggingStaysWithin8PixelsOfTheArea)
{
    Dialog* dialog = MakeDialog(1);
    mManager.MouseDown(110, 110, 1); // grab at (10, 10)
    struct Step
    {
        int32_t x, y;
        Rect rect;
    };
    const Step steps[] = {
        {150, 130, Rect(140, 120, 400, 200)},
        {-300, -300, Rect(-8, -8, 400, 200)}, // the grab point stays 8 inside
        {2000, 2000, Rect(408, 408, 400, 200)},
        {600, 500, Rect(209, 309, 400, 200)}, // the grab point came back inside
    };
    // The steps build on each other. The position is limited to -8 up to 800 + 8 - 400 = 408
    // across and 600 + 8 - 200 = 408 down. At a limit the grab point moves too, but stays inside
    // the dialog: the third step leaves it at (391, 191), which is 400 - 8 - 1 and 200 - 8 - 1.
    // The last step then gives 600 - 391 = 209 and 500 - 191 = 309.
    for (const Step& s : steps)
    {
        mManager.MousePosition(s.x, s.y);
        EXPECT_EQ(dialog->GetRect(), s.rect) << s.x << "," << s.y;
    }
    EXPECT_EQ(dialog->mYesButton->mX, 209 + 24); // the buttons follow
    mManager.MouseUp(600, 500, 1);
    // One cursor change for the drag and one for its end, however many moves lie between.
    EXPECT_EQ(mApp.mCursors, (std::vector<int32_t>{2, 0}));

    // Neither a right press nor a double click drags.
    for (int32_t code : {-1, 2})
    {
        mManager.MouseDown(300, 300, code);
        mManager.MousePosition(350, 350);
        mManager.MouseUp(350, 350, code);
        EXPECT_EQ(dialog->GetRect(), Rect(209, 309, 400, 200)) << code;
    }
}

TEST_F(DialogTest, PreferredHeightCountsWhatIsShown)
{
    struct Case
    {
        int32_t mode;
        const char* header;
        const char* lines;
        const char* footer;
        // Gaps count only between parts that are shown: lines without a header drop the 10, and a
        // footer or buttons standing first drop their leading 8. In mode 3 the footer text is the
        // button's label, so it adds no line of its own.
        int32_t height;
    };
    // Insets 48; header 12; spacing 10 + one line 12; footer 8 + 12; buttons 8 + 24 + 8.
    const Case cases[] = {
        {1, "H", "L", "F", 48 + 12 + 10 + 12 + 8 + 12 + 8 + 24 + 8},
        {3, "H", "L", "F", 48 + 12 + 10 + 12 + 8 + 24 + 8},
        {0, "", "L", "", 48 + 12},
        {0, "", "", "F", 48 + 12},
        {1, "", "", "", 48 + 24 + 8},
        {0, "H", "aaaa bbbb", "", 48 + 12 + 10 + 12 + 15}, // two lines at spacing 12 + 3
    };
    for (const Case& c : cases)
    {
        Dialog* dialog = MakeDialog(c.mode, c.header, c.lines, c.footer);
        // Matters only for the last case: "aaaa bbbb" is 63 wide, wraps at 48, and its second line
        // adds 12 + 3 = 15. A single line adds no offset.
        dialog->mLineSpacingOffset = 3;
        // The lines wrap in the width less the insets and 4: 48 pixels.
        EXPECT_EQ(dialog->GetPreferredHeight(100), c.height) << c.header << c.lines << c.footer;
    }
}

TEST_F(DialogTest, DrawsBoxHeaderLinesAndFooter)
{
    Dialog* dialog = MakeDialog(1);
    RecordingImage screen(800, 600);
    Graphics g(&screen);
    dialog->Draw(&g);
    // The box sits 12 inside the 400 x 200 area, so its outline is 400 - 24 - 1 = 375 wide. The
    // two half-transparent strips are its shadow. The right one ends at 24 + 164 = 188, where the
    // bottom one begins, so the corner is not darkened twice.
    EXPECT_EQ(
        screen.mCalls,
        (Events{"DrawRect (12,12,375,175) #ffffffff m0", "FillRect (13,13,374,174) #ff505050 m0",
                "FillRect (388,24,12,164) #80000000 m0", "FillRect (24,188,376,12) #80000000 m0"}));
    ASSERT_EQ(mCalls.size(), 3u);
    // Header baseline 24 + 8; lines 14 below it at the fixed spacing; footer
    // one header line and 8 below the lines.
    EXPECT_EQ(mCalls[0].mText, "Header");
    EXPECT_EQ(mCalls[0].mX, (400 - 42) / 2);
    EXPECT_EQ(mCalls[0].mY, 32);
    EXPECT_EQ(mCalls[1].mText, "Lines");
    // The text area starts 2 inside the insets, at 26, and is 400 - 48 - 4 = 348 wide.
    EXPECT_EQ(mCalls[1].mX, 26 + (348 - 35) / 2); // centred by default
    // 46 is the top inset 24 plus the header's 12 and the gap of 10.
    EXPECT_EQ(mCalls[1].mY, 46 + 8);
    EXPECT_EQ(mCalls[2].mText, "Footer");
    EXPECT_EQ(mCalls[2].mY, 46 + 12 + 12 + 8);
    EXPECT_EQ(mCalls[2].mColor, 0xFF000000);

    // Without a header the lines start at the top insets.
    mCalls.clear();
    dialog->mDialogHeader.clear();
    // With -1 the line starts at the left edge of the text area.
    dialog->mTextAlign = -1;
    dialog->Draw(&g);
    EXPECT_EQ(mCalls[0].mText, "Lines");
    EXPECT_EQ(mCalls[0].mX, 26);
    EXPECT_EQ(mCalls[0].mY, 24 + 8);
}

// Both dialogs have buttons; what the first one lacks is a button image. It is made only for its
// effect on the second, so the order of the two calls matters.
TEST_F(DialogTest, AButtonlessDialogTurnsLaterButtonLabelsBlack)
{
    MakeDialog(1);
    RecordingImage buttonImage(30, 24);
    Dialog* later = MakeDialog(1, "H", "L", "F", &buttonImage);
    for (ButtonWidget* button : {static_cast<ButtonWidget*>(later->mYesButton),
                                 static_cast<ButtonWidget*>(later->mNoButton)})
    {
        EXPECT_EQ(button->GetColor(ButtonWidget::ColorLabel), Color(0, 0, 0));
        EXPECT_EQ(button->GetColor(ButtonWidget::ColorLabelHilite), Color(0, 0, 0));
    }
    // The dialog passes its label colours on.
    later->SetColor(Dialog::ColorButtonTextHilite, Color(1, 2, 3));
    EXPECT_EQ(later->mNoButton->GetColor(ButtonWidget::ColorLabelHilite), Color(1, 2, 3));
    // 80 is 0x50, the grey #ff505050 that fills the plain box.
    EXPECT_EQ(later->GetColor(Dialog::ColorBackground), Color(80, 80, 80));
}

TEST_F(DialogTest, ButtonsStayInFrontOfTheDialog)
{
    Dialog* dialog = MakeDialog(1);
    // Added after the dialog, so it starts out above the dialog and its buttons.
    auto* other = Add(new Widget(), 0, 0, 10, 10);
    mManager.PutInFront(dialog, other);
    const std::vector<Widget*> order(mManager.mWidgets.begin(), mManager.mWidgets.end());
    // The list runs from back to front. Moving the dialog alone would leave its buttons behind it,
    // so they must be raised after it, the yes button ending up frontmost.
    EXPECT_EQ(order, (std::vector<Widget*>{other, dialog, dialog->mNoButton, dialog->mYesButton}));
}
