/*
 * Checks how modal levels shut off what lies below a dialog and give it back when the dialog goes.
 * A level keeps the modal widget, the masks for widgets below it, and the focus widget and modal
 * widget of the time before. The callers add the widget and then its level, and on closing remove
 * the widget before its level. The tests follow the focus through both steps, also when levels end
 * out of order or a saved widget has left the tree meanwhile.
 */
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/TestWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vela;
using Events = std::vector<std::string>;

namespace
{

// A screen S with a field E, then a dialog D with a button b, then a
// tooltip T added above the dialog.
class WidgetManagerModal : public ::testing::Test
{
protected:
    EventLog mLog;
    WidgetManager mManager{nullptr};
    TestWidget mScreen{"S", &mLog, 0, 0, 800, 600};
    TestWidget mField{"E", &mLog, 10, 10, 100, 20};
    TestWidget mDialog{"D", &mLog, 200, 200, 200, 100};
    TestWidget mButton{"b", &mLog, 10, 10, 50, 20};
    TestWidget mTooltip{"T", &mLog, 500, 500, 50, 20};

    // Dialog and tooltip stay out of the tree; each test adds them itself, since the order of
    // adding decides what lies above the modal widget.
    void SetUp() override
    {
        mManager.SetSize(800, 600);
        mScreen.AddWidget(&mField);
        mDialog.AddWidget(&mButton);
        mManager.AddWidget(&mScreen);
        mField.mWantsFocus = mButton.mWantsFocus = true;
    }
    void TearDown() override { mManager.RemoveAllWidgets(false, true); }

    Widget* At(int32_t x, int32_t y)
    {
        int32_t localX = 0;
        int32_t localY = 0;
        return mManager.GetWidgetAt(x, y, &localX, &localY);
    }
};

TEST_F(WidgetManagerModal, ModalDialogShutsOffMouseAndFocusBelow)
{
    mManager.MouseDown(20, 20, 1); // E takes the focus and holds the pointer
    mLog.Take();
    mManager.AddWidget(&mDialog);
    // E holds hover, capture and focus. Starting the level takes all three away with the proper
    // events and saves E as the focus to return to.
    mManager.AddBaseModalDefault(&mDialog);
    mManager.AddWidget(&mTooltip);
    EXPECT_EQ(mLog.Take(),
              (Events{"E Leave", "E Released 10,10", "E ButtonUp 10,10 b0 n1", "E LostFocus"}));
    EXPECT_EQ(mManager.mBaseModalWidget, &mDialog);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);

    EXPECT_EQ(At(20, 20), nullptr);
    EXPECT_EQ(At(700, 500), nullptr);
    EXPECT_EQ(At(215, 215), &mButton);
    EXPECT_EQ(At(300, 280), &mDialog);
    EXPECT_EQ(At(510, 510), &mTooltip); // above the modal widget

    // Below the modal widget updating and drawing go on: only mouse and
    // focus are removed by default.
    RecordingImage screen(800, 600);
    // DrawScreen paints into this image, which is a local of the test.
    mManager.mImage = &screen;
    mManager.UpdateFrame();
    mManager.DirtyAll();
    mManager.DrawScreen();
    EXPECT_EQ(mScreen.mUpdates, 1);
    EXPECT_EQ(mField.mUpdates, 1);
    EXPECT_EQ(mLog.Take(), (Events{"S Draw", "E Draw", "D Draw", "b Draw", "T Draw"}));

    // The widget goes first and its level second; the saved focus comes back with the level.
    mManager.RemoveWidget(&mDialog);
    mManager.RemoveBaseModal(&mDialog);
    EXPECT_EQ(mLog.Take(), Events{"E GotFocus"}); // the saved focus comes back
    EXPECT_EQ(mManager.mFocusWidget, &mField);
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_TRUE(mManager.mModalLevels.empty());
    EXPECT_EQ(At(20, 20), &mField);
}

// The masks are a pair of flags to add and flags to remove: this one adds nothing and removes
// Update and Draw.
TEST_F(WidgetManagerModal, CustomMasksApplyOnlyBelowTheModalWidget)
{
    mManager.AddWidget(&mDialog);
    mManager.AddWidget(&mTooltip);
    mManager.AddBaseModal(&mDialog, {0, WidgetFlag_Update | WidgetFlag_Draw});
    RecordingImage screen(800, 600);
    mManager.mImage = &screen;
    mManager.UpdateFrame();
    mManager.DirtyAll();
    mManager.DrawScreen();
    EXPECT_EQ(mScreen.mUpdates, 0);
    EXPECT_EQ(mDialog.mUpdates, 1);
    EXPECT_EQ(mButton.mUpdates, 1);
    EXPECT_EQ(mTooltip.mUpdates, 1);
    EXPECT_EQ(mLog.Take(), (Events{"D Draw", "b Draw", "T Draw"}));
    EXPECT_EQ(At(20, 20), &mField); // the mouse was not removed here

    mManager.RemoveBaseModal(&mScreen); // not the top level: ignored
    EXPECT_EQ(mManager.mBaseModalWidget, &mDialog);
    mManager.RemoveBaseModal(&mDialog);
    mManager.UpdateFrame();
    // S was left out of the first frame, so a count of 1 shows that updating began again with the
    // second.
    EXPECT_EQ(mScreen.mUpdates, 1);
}

// Hover below a new modal level ends at once, without waiting for the pointer to move.
TEST_F(WidgetManagerModal, OverWidgetBelowIsLeftWhenAModalLevelStarts)
{
    mManager.MousePosition(20, 20);
    mManager.AddWidget(&mDialog);
    mLog.Take();
    mManager.AddBaseModalDefault(&mDialog);
    EXPECT_EQ(mLog.Take(), Events{"E Leave"});
    EXPECT_EQ(mManager.mOverWidget, nullptr);
}

// The lower of two nested dialogs goes first; removing the upper one then
// pops the stale level as well.
TEST_F(WidgetManagerModal, NestedLevelsWithTheLowerRemovedFirst)
{
    TestWidget upper("U", &mLog, 250, 250, 100, 50);
    upper.mWantsFocus = true;
    // E has the focus when the first level starts and b when the second does, so the levels save E
    // and b in turn.
    mManager.SetFocus(&mField);
    mManager.AddWidget(&mDialog);
    mManager.AddBaseModalDefault(&mDialog);
    mManager.SetFocus(&mButton);
    mManager.AddWidget(&upper);
    mManager.AddBaseModalDefault(&upper);
    ASSERT_EQ(mManager.mModalLevels.size(), 2u);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    mLog.Take();

    // D is the upper level's previous modal widget and b its saved focus. Both leave the tree
    // here, so that level must forget them, or it would later restore widgets that are gone.
    mManager.RemoveWidget(&mDialog);
    mManager.RemoveBaseModal(&mDialog); // not on top: ignored
    EXPECT_EQ(mManager.mModalLevels.size(), 2u);
    EXPECT_EQ(mManager.mModalLevels.back().mPrevBaseModalWidget, nullptr);
    EXPECT_EQ(mManager.mModalLevels.back().mPrevFocusWidget, nullptr);

    mManager.RemoveWidget(&upper);
    // The level of U goes and would fall back on D, which was forgotten, so the level of D goes
    // too. That one had saved E, and E gets the focus.
    mManager.RemoveBaseModal(&upper);
    EXPECT_TRUE(mManager.mModalLevels.empty());
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, &mField);
    EXPECT_EQ(mLog.Take(), Events{"E GotFocus"});
    EXPECT_EQ(At(20, 20), &mField);
}

TEST_F(WidgetManagerModal, NestedLevelsRemovedInOrder)
{
    TestWidget upper("U", &mLog, 250, 250, 100, 50);
    mManager.AddWidget(&mDialog);
    mManager.AddBaseModal(&mDialog, {0, WidgetFlag_AllowMouse});
    mManager.AddWidget(&upper);
    mManager.AddBaseModalDefault(&upper);
    // The button is inside D, which lies below U, so it is shut off while U is modal.
    EXPECT_EQ(At(215, 215), nullptr);

    mManager.RemoveWidget(&upper);
    mManager.RemoveBaseModal(&upper);
    EXPECT_EQ(mManager.mBaseModalWidget, &mDialog);
    // Popping a level restores its predecessor's masks together with its widget.
    EXPECT_EQ(mManager.mBelowModalFlagsMod.mRemoveFlags, WidgetFlag_AllowMouse);
    EXPECT_EQ(mManager.mModalLevels.size(), 1u);
    EXPECT_EQ(At(215, 215), &mButton);
    EXPECT_EQ(At(20, 20), nullptr);
}

// A saved focus widget whose screen left the tree while a dialog was up is
// not given the focus back.
TEST_F(WidgetManagerModal, SavedFocusInsideARemovedSubtreeIsForgotten)
{
    mManager.SetFocus(&mField);
    mManager.AddWidget(&mDialog);
    mManager.AddBaseModalDefault(&mDialog);
    // E is saved in the level while its whole screen leaves, so the search for stale references
    // must cover descendants too.
    mManager.RemoveWidget(&mScreen);
    mLog.Take();
    mManager.RemoveWidget(&mDialog);
    mManager.RemoveBaseModal(&mDialog);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    EXPECT_EQ(mLog.Take(), Events{});
}

} // namespace
