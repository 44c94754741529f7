/*
 * Drives a WidgetManager by hand with mouse, key, focus and window events and compares what the
 * widgets record with lists of expected strings. The widgets of a test write to one shared log,
 * and Take both returns and empties it, so an expectation covers what happened since the previous
 * Take. Beside the log, the tests read the manager's own state: the widget under the pointer, the
 * one holding the press, the focus widget, the button mask and the key table. Positions passed to
 * the manager are window coordinates, while logged ones are relative to the widget that got the
 * event.
 */
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/input/VirtualKeys.h"
#include "tests/framework/widgets/TestWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vela;
using Events = std::vector<std::string>;

namespace
{

// A background K, two overlapping widgets A and B, and a dialog D with a
// button d inside it.
class WidgetManagerInput : public ::testing::Test
{
protected:
    // Declared first, so it is destroyed last: the widgets below hold its address and may still
    // write to it.
    EventLog mLog;
    WidgetManager mManager{nullptr};
    TestWidget mBack{"K", &mLog, 0, 0, 800, 600};
    TestWidget mA{"A", &mLog, 100, 100, 100, 100};
    TestWidget mB{"B", &mLog, 150, 150, 100, 100};
    TestWidget mDialog{"D", &mLog, 400, 100, 200, 200};
    TestWidget mButton{"d", &mLog, 20, 30, 50, 20};

    void SetUp() override
    {
        mManager.SetSize(800, 600);
        // Adding order is drawing order, later on top. A and B share the square from 150,150 to
        // 199,199, where B wins.
        for (TestWidget* widget : {&mBack, &mA, &mB, &mDialog})
            mManager.AddWidget(widget);
        // The button's position is relative to the dialog, so in the window it covers 420..469 by
        // 130..149.
        mDialog.AddWidget(&mButton);
        // Drops whatever building the tree has logged, so that a test starts with an empty log.
        mLog.Take();
    }
    // The widgets are declared after mManager and thus destroyed before it. Detaching them here,
    // while they all still exist, keeps the manager from holding pointers to dead widgets.
    void TearDown() override { mManager.RemoveAllWidgets(false, true); }

    // Gives the hit widget and the point in its own coordinates as one string: 160,160 becomes "B
    // 10,10", as B starts at 150,150. The cast needs the tree to hold TestWidgets alone, which is
    // how these tests build it.
    std::string NameAt(int32_t x, int32_t y)
    {
        int32_t localX = -1;
        int32_t localY = -1;
        Widget* widget = mManager.GetWidgetAt(x, y, &localX, &localY);
        if (widget == nullptr)
            return "none";
        return static_cast<TestWidget*>(widget)->mName + " " + std::to_string(localX) + "," +
               std::to_string(localY);
    }
};

// Each row starts from the same tree, applies its own change and asks for one point.
TEST_F(WidgetManagerInput, HitTesting)
{
    // Inside D at 400,100 this child covers 350..369 by 100..119 of the window, wholly left of D,
    // so 360,110 is 10,10 in it.
    TestWidget outside("e", &mLog, -50, 0, 20, 20); // a child reaching outside its parent
    struct Case
    {
        const char* mName;
        // Null where the row needs no change; the loop tests for that before the call.
        std::function<void()> mSetup;
        int32_t mX, mY;
        const char* mExpected;
    };
    // The edge row uses B, which covers 150..249 both ways: x 249 is its last column, but y 250 is
    // one row too far, so K is hit. Insets of 30 make A's hit area start at 130,130, which leaves
    // 120,120 to K. Note the difference between a disabled widget, which stops the search with no
    // result, and an invisible point or hidden widget, which lets A below be found.
    const std::vector<Case> cases = {
        {"top-most wins", nullptr, 160, 160, "B 10,10"},
        {"below the top one", nullptr, 120, 120, "A 20,20"},
        {"a child in its own coordinates", nullptr, 430, 140, "d 10,10"},
        {"the parent around the child", nullptr, 405, 105, "D 5,5"},
        {"right and bottom edges are outside", nullptr, 249, 250, "K 249,250"},
        {"a child outside its parent", [&] { mDialog.AddWidget(&outside); }, 360, 110, "e 10,10"},
        {"a disabled widget hides what lies beneath", [&] { mB.mDisabled = true; }, 160, 160,
         "none"},
        {"insets shrink the hit area", [&] { mA.mMouseInsets = Insets(30, 30, 0, 0); }, 120, 120,
         "K 120,120"},
        {"invisible points fall through", [&] { mB.mPointVisible = false; }, 160, 160, "A 60,60"},
        {"hidden widgets are not hit", [&] { mB.mVisible = false; }, 160, 160, "A 60,60"},
        {"a mouse-invisible parent", [&] { mDialog.mMouseVisible = false; }, 405, 105, "K 405,105"},
        {"its children still can be hit", [&] { mDialog.mMouseVisible = false; }, 430, 140,
         "d 10,10"},
        {"a container without AllowMouse hides its children",
         [&] { mDialog.mWidgetFlagsMod.mRemoveFlags = WidgetFlag_AllowMouse; }, 430, 140,
         "D 30,40"},
        {"no AllowMouse at the root", [&] { mManager.mWidgetFlags &= ~WidgetFlag_AllowMouse; }, 160,
         160, "none"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        // The widgets are shared by the rows, so each change a setup can make is undone first. In
        // most rounds `outside` is no child at this moment, and removing it then has no effect.
        mDialog.RemoveWidget(&outside);
        mB.mDisabled = false;
        mB.mVisible = mB.mPointVisible = mDialog.mMouseVisible = true;
        mA.mMouseInsets = Insets();
        mDialog.mWidgetFlagsMod = WidgetFlagsMod();
        mManager.mWidgetFlags = WidgetFlag_Default;
        if (testCase.mSetup)
            testCase.mSetup();
        EXPECT_EQ(NameAt(testCase.mX, testCase.mY), testCase.mExpected);
    }
    // `outside` dies at the end of this body, before TearDown runs, so the dialog must let go of
    // it here.
    mDialog.RemoveWidget(&outside);
}

// Crossing from one widget to another sends Leave to the old one before Enter and Move to the new
// one.
TEST_F(WidgetManagerInput, PointerOverChanges)
{
    mManager.MousePosition(120, 120);
    EXPECT_EQ(mLog.Take(), (Events{"A Enter", "A Move 20,20"}));
    EXPECT_TRUE(mManager.mMouseIn);
    EXPECT_TRUE(mA.mIsOver);
    // An unchanged position sends nothing at all, not even a Move.
    mManager.MousePosition(120, 120);
    EXPECT_EQ(mLog.Take(), Events{});
    mManager.MousePosition(130, 120);
    EXPECT_EQ(mLog.Take(), Events{"A Move 30,20"});
    mManager.MousePosition(160, 160);
    EXPECT_EQ(mLog.Take(), (Events{"A Leave", "B Enter", "B Move 10,10"}));
    EXPECT_FALSE(mA.mIsOver);
    // Leaving the window clears mOverWidget as well as mMouseIn, so no widget goes on believing
    // that the pointer is over it.
    mManager.MouseExit();
    EXPECT_EQ(mLog.Take(), Events{"B Leave"});
    EXPECT_FALSE(mManager.mMouseIn);
    EXPECT_EQ(mManager.mOverWidget, nullptr);
}

// The widget that took a press keeps every mouse event until its last held
// button is up, even while the pointer is over another widget.
TEST_F(WidgetManagerInput, HeldWidgetKeepsTheCapture)
{
    // Gets A's Enter and Move out of the way, so the next log shows the press alone.
    mManager.MousePosition(120, 120);
    mLog.Take();
    // The last argument selects the button: in these tests 1 is logged as b0, -1 as b1 and 3 as
    // b2.
    mManager.MouseDown(120, 120, 1);
    EXPECT_EQ(mLog.Take(), Events{"A ButtonDown 20,20 b0 n1"});
    EXPECT_TRUE(mA.mIsDown);

    // Motion with a button held becomes a Drag for A, in A's coordinates (160 - 100 = 60). A is
    // told of the Leave, but B beneath the pointer is not entered by the drag.
    mManager.MousePosition(160, 160);
    EXPECT_EQ(mLog.Take(), (Events{"A Drag 60,60", "A Leave"}));

    // A press looks up the widget under the pointer first, which is why B's Enter and Move come
    // now. The press itself still goes to A, since A holds the capture.
    mManager.MouseDown(160, 160, -1);
    EXPECT_EQ(mLog.Take(), (Events{"B Enter", "B Move 10,10", "A ButtonDown 60,60 b1 n1"}));
    // One bit per held button: 1 for b0 and 2 for b1 make 3.
    EXPECT_EQ(mManager.mDownButtons, 3);

    // With b1 still down, releasing b0 does not end the capture.
    mManager.MouseUp(160, 160, 1);
    EXPECT_EQ(mLog.Take(), (Events{"A Released 60,60", "A ButtonUp 60,60 b0 n1"}));
    EXPECT_EQ(mManager.mLastDownWidget, &mA);

    mManager.MousePosition(120, 120); // back over the held widget
    EXPECT_EQ(mLog.Take(), (Events{"B Leave", "A Drag 20,20", "A Enter"}));

    // The last held button goes up, so the capture ends and both button masks return to zero.
    mManager.MouseUp(120, 120, -1);
    EXPECT_EQ(mLog.Take(), (Events{"A Released 20,20", "A ButtonUp 20,20 b1 n1"}));
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);
    EXPECT_EQ(mManager.mActualDownButtons, 0);
    EXPECT_FALSE(mA.mIsDown);
}

// The holder here is nested: d starts at 400 + 20, 100 + 30 in the window, so 500,200 is 80,70 for
// d but 100,100 for D. The offset of every parent has to be taken off, also when the point lies
// outside the holder.
TEST_F(WidgetManagerInput, CapturedEventsUseTheWidgetsOwnCoordinates)
{
    // No motion came before this press, so the press itself has to send Enter and Move ahead of
    // ButtonDown.
    mManager.MouseDown(430, 140, 1);
    mManager.MousePosition(500, 200);
    mManager.MouseDown(500, 200, 3);
    mManager.MouseUp(500, 200, 1);
    mManager.MouseUp(500, 200, 3);
    EXPECT_EQ(
        mLog.Take(),
        (Events{"d Enter", "d Move 10,10", "d ButtonDown 10,10 b0 n1", "d Drag 80,70", "d Leave",
                "D Enter", "D Move 100,100", "d ButtonDown 80,70 b2 n1", "d Released 80,70",
                "d ButtonUp 80,70 b0 n1", "d Released 80,70", "d ButtonUp 80,70 b2 n1"}));
}

TEST_F(WidgetManagerInput, PressWithoutWidgetAndReleaseOfUnheldButton)
{
    // Without the background, 10,10 hits no widget.
    mManager.RemoveWidget(&mBack);
    // The button is noted in the mask even though no widget took the press; otherwise the motion
    // that follows would not count as a drag.
    mManager.MouseDown(10, 10, 1);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 1);
    mManager.MousePosition(120, 120); // a drag with nothing held
    EXPECT_EQ(mLog.Take(), Events{});
    // Button b1 was not pressed, so its release must leave the bit of b0 alone: the mask stays 1.
    mManager.MouseUp(120, 120, -1);
    EXPECT_EQ(mManager.mDownButtons, 1);
    mManager.MouseUp(120, 120, 1);
    EXPECT_EQ(mManager.mDownButtons, 0);
    // A was not entered during the drag but is by the time both releases are done. The log is read
    // after the two of them, so it does not tell which one did it.
    EXPECT_EQ(mLog.Take(), (Events{"A Enter", "A Move 20,20"}));
}

// ReleaseMouseButtons takes no position and reports the last one known: the second press was at
// 125,120, so both releases say 25,20, also that of the button pressed at 120,120.
TEST_F(WidgetManagerInput, ReleaseMouseButtonsSendsTheOutstandingUps)
{
    mManager.MouseDown(120, 120, 1);
    mManager.MouseDown(125, 120, 3);
    mLog.Take();
    mManager.ReleaseMouseButtons();
    EXPECT_EQ(mLog.Take(), (Events{"A Released 25,20", "A ButtonUp 25,20 b0 n1", "A Released 25,20",
                                   "A ButtonUp 25,20 b2 n1"}));
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);
    // With nothing held, a second call is silent, so callers need not check first.
    mManager.ReleaseMouseButtons();
    EXPECT_EQ(mLog.Take(), Events{});
}

TEST_F(WidgetManagerInput, FocusFollowsClicksOnWidgetsThatWantIt)
{
    mB.mWantsFocus = true;
    mManager.MouseDown(120, 120, 1); // A does not want it
    mManager.MouseUp(120, 120, 1);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    mLog.Take();
    // Focus moves before the press is delivered, so B already has it when it handles ButtonDown.
    mManager.MouseDown(160, 160, 1);
    EXPECT_EQ(mLog.Take(), (Events{"A Leave", "B Enter", "B Move 10,10", "B GotFocus",
                                   "B ButtonDown 10,10 b0 n1"}));
    EXPECT_EQ(mManager.mFocusWidget, &mB);
    EXPECT_TRUE(mB.mHasFocus);

    // A widget outside the tree cannot take the focus. The old holder loses it all the same, which
    // leaves no focus widget, and X hears nothing.
    TestWidget detached("X", &mLog);
    mManager.SetFocus(&detached);
    EXPECT_EQ(mLog.Take(), Events{"B LostFocus"});
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
}

TEST_F(WidgetManagerInput, KeysGoToTheFocusWidgetAndTabMovesIt)
{
    mA.mTabNext = &mB;
    mB.mTabPrev = &mA;
    mManager.SetFocus(&mA);
    mLog.Take();

    // The focus widget sees the Tab key itself first; the focus follows mTabNext after that.
    mManager.KeyDown(VK_TAB);
    EXPECT_EQ(mLog.Take(), (Events{"A KeyDown 9", "A LostFocus", "B GotFocus"}));
    // The release goes to B, although A received the matching KeyDown, because delivery goes by
    // the focus at that moment.
    mManager.KeyUp(VK_TAB);
    mManager.KeyDown(VK_SHIFT);
    // With Shift down, Tab follows mTabPrev, from B back to A.
    mManager.KeyDown(VK_TAB);
    EXPECT_EQ(mLog.Take(),
              (Events{"B KeyUp 9", "B KeyDown 16", "B KeyDown 9", "B LostFocus", "A GotFocus"}));
    // The key table outlives focus changes: Shift is still down for A.
    EXPECT_TRUE(mManager.mKeyDown[VK_SHIFT]);
    mManager.KeyUp(VK_SHIFT);
    EXPECT_FALSE(mManager.mKeyDown[VK_SHIFT]);
    mA.mTabNext = nullptr;
    mManager.KeyDown(VK_TAB); // no link to follow
    mManager.KeyChar('x');
    mManager.MouseWheel(-2);
    mManager.KeyDown(300); // beyond the table, still delivered
    mManager.KeyUp(-1);
    EXPECT_EQ(mLog.Take(), (Events{"A KeyUp 16", "A KeyDown 9", "A KeyChar 120", "A Wheel -2",
                                   "A KeyDown 300", "A KeyUp -1"}));
    EXPECT_EQ(mManager.mFocusWidget, &mA);

    mManager.SetFocus(nullptr);
    mLog.Take();
    // Without a focus widget nothing is delivered, yet the key table still notes the key.
    mManager.KeyDown('Q');
    mManager.KeyChar('q');
    mManager.MouseWheel(1);
    EXPECT_EQ(mLog.Take(), Events{});
    EXPECT_TRUE(mManager.mKeyDown['Q']);
}

// While Ctrl is down, the Tab character goes to mDefaultTab instead of the focus widget. The focus
// does not move: A still gets the later KeyUp 17 and, with Ctrl up again, the Tab character too.
TEST_F(WidgetManagerInput, CtrlTabGoesToTheDefaultTabWidget)
{
    mManager.SetFocus(&mA);
    mManager.mDefaultTab = &mDialog;
    mLog.Take();
    mManager.KeyDown(VK_CONTROL);
    mManager.KeyDown(VK_TAB);
    mManager.KeyChar(VK_TAB);
    mManager.KeyUp(VK_TAB); // swallowed while Ctrl is down
    mManager.KeyUp(VK_CONTROL);
    mManager.KeyChar(VK_TAB);
    EXPECT_EQ(mLog.Take(),
              (Events{"A KeyDown 17", "A KeyDown 9", "D KeyChar 9", "A KeyUp 17", "A KeyChar 9"}));
    // The swallowed release still cleared the table; otherwise Tab would look held from here on.
    EXPECT_FALSE(mManager.mKeyDown[VK_TAB]);
}

TEST_F(WidgetManagerInput, LosingTheWindowFocusReleasesEveryKey)
{
    mManager.SetFocus(&mA);
    // A has no tab links, so pressing Tab among these keys leaves the focus on A.
    for (int32_t key : {65, VK_CONTROL, VK_SHIFT, VK_TAB, 18})
        mManager.KeyDown(key);
    mManager.MouseDown(120, 120, 1);
    mLog.Take();

    mManager.LostFocus();
    // Ascending key codes; Tab's release is swallowed as Ctrl is still down.
    EXPECT_EQ(mLog.Take(),
              (Events{"A KeyUp 16", "A KeyUp 17", "A KeyUp 18", "A KeyUp 65", "A LostFocus"}));
    for (bool down : mManager.mKeyDown)
        EXPECT_FALSE(down);
    EXPECT_FALSE(mManager.mHasFocus);
    // The actual mask is cleared although A keeps the capture, so the two may disagree while the
    // window is away.
    EXPECT_EQ(mManager.mActualDownButtons, 0);
    EXPECT_EQ(mManager.mLastDownWidget, &mA); // the capture is left alone
    mManager.LostFocus();
    EXPECT_EQ(mLog.Take(), Events{});

    // A already heard LostFocus when the window went away and hears it again now, so a widget must
    // cope with two in a row. B becomes the focus widget silently and is told when the window
    // returns.
    mManager.SetFocus(&mB); // no GotFocus while the window is away
    EXPECT_EQ(mLog.Take(), Events{"A LostFocus"});
    mManager.GotFocus();
    mManager.GotFocus();
    EXPECT_EQ(mLog.Take(), Events{"B GotFocus"});
}

TEST_F(WidgetManagerInput, PopupIsRemovedByAPressOutsideIt)
{
    TestWidget popup("P", &mLog, 300, 300, 50, 50);
    mManager.AddWidget(&popup);
    mManager.mPopupWidget = &popup;
    // A press inside the popup leaves it open.
    mManager.MouseDown(310, 310, 1);
    mManager.MouseUp(310, 310, 1);
    EXPECT_EQ(popup.mParent, &mManager);
    mLog.Take();

    // The press that closes the popup is not used up by that: A beneath the pointer gets it as
    // usual.
    mManager.MouseDown(120, 120, 1);
    EXPECT_EQ(popup.mParent, nullptr);
    EXPECT_EQ(mManager.mPopupWidget, nullptr);
    EXPECT_EQ(mLog.Take(),
              (Events{"P Leave", "A Enter", "A Move 20,20", "A ButtonDown 20,20 b0 n1"}));
    mManager.MouseUp(120, 120, 1);

    // A popup inside a subtree that leaves the tree is forgotten too.
    mDialog.AddWidget(&popup);
    mManager.mPopupWidget = &popup;
    mManager.RemoveWidget(&mDialog);
    EXPECT_EQ(mManager.mPopupWidget, nullptr);
    // The popup is a local, while the dialog lives on until the fixture is destroyed.
    mDialog.RemoveWidget(&popup);
}

// Leaving the tree ends hover, capture and focus in that order, with one Released and ButtonUp
// pair for each button still held.
TEST_F(WidgetManagerInput, LeavingTheTreeOrDisablingDropsTheManagersReferences)
{
    mA.mWantsFocus = true;
    mManager.MouseDown(120, 120, 1);
    mManager.MouseDown(120, 120, -1);
    mLog.Take();
    mManager.RemoveWidget(&mA);
    EXPECT_EQ(mLog.Take(), (Events{"A Leave", "A Released 20,20", "A ButtonUp 20,20 b0 n1",
                                   "A Released 20,20", "A ButtonUp 20,20 b1 n1", "A LostFocus"}));
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);

    // The same for a widget deep in a subtree that leaves.
    mButton.mWantsFocus = true;
    mManager.MouseDown(430, 140, 1);
    mLog.Take();
    // The button stays a child of the dialog here, so the manager has to notice that its widget
    // lies somewhere inside the departing subtree.
    mManager.RemoveWidget(&mDialog);
    EXPECT_EQ(mLog.Take(),
              (Events{"d Leave", "d Released 10,10", "d ButtonUp 10,10 b0 n1", "d LostFocus"}));
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
}

TEST_F(WidgetManagerInput, DisablingAndEnablingUnderThePointer)
{
    mManager.MousePosition(160, 160);
    mLog.Take();
    mB.SetDisabled(true);
    EXPECT_EQ(mLog.Take(), Events{"B Leave"});
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    mManager.MousePosition(161, 160); // a disabled widget hides what is beneath
    EXPECT_EQ(mLog.Take(), Events{});
    // Enabling looks again under the last known position at once, without waiting for motion:
    // 161,160 is 11,10 in B.
    mB.SetDisabled(false);
    EXPECT_EQ(mLog.Take(), (Events{"B Enter", "B Move 11,10"}));
    mB.SetDisabled(false);
    EXPECT_EQ(mLog.Take(), Events{});
}

TEST_F(WidgetManagerInput, TreeChangesRecheckTheWidgetUnderThePointer)
{
    mManager.MousePosition(160, 160);
    mLog.Take();
    mB.SetVisible(false);
    EXPECT_EQ(mLog.Take(), (Events{"B Leave", "A Enter", "A Move 60,60"}));
    mB.SetVisible(true);
    EXPECT_EQ(mLog.Take(), (Events{"A Leave", "B Enter", "B Move 10,10"}));
    // B now starts at 170,170, so the resting pointer at 160,160 falls on A.
    mB.Move(170, 170);
    EXPECT_EQ(mLog.Take(), (Events{"B Leave", "A Enter", "A Move 60,60"}));

    TestWidget cover("C", &mLog, 0, 0, 800, 600);
    mManager.AddWidget(&cover);
    EXPECT_EQ(mLog.Take(), (Events{"A Leave", "C Enter", "C Move 160,160"}));
    mManager.RemoveWidget(&cover);
    mLog.Take();

    // While a widget holds the pointer, only leaving is noticed.
    mManager.MouseDown(160, 160, 1);
    mLog.Take();
    mManager.AddWidget(&cover);
    EXPECT_EQ(mLog.Take(), Events{"A Leave"});
    // A is under the pointer again, yet gets no Enter while it holds the press.
    mManager.RemoveWidget(&cover);
    EXPECT_EQ(mLog.Take(), Events{});
    mManager.MouseUp(160, 160, 1);

    // Outside the window nothing is re-checked.
    mManager.MouseExit();
    mLog.Take();
    mManager.AddWidget(&cover);
    EXPECT_EQ(mLog.Take(), Events{});
    mManager.RemoveWidget(&cover);
}

TEST_F(WidgetManagerInput, InputEntriesNoteTheUpdateCount)
{
    // Two frames bring the update count to 2, the value each entry has to note.
    mManager.UpdateFrame();
    mManager.UpdateFrame();
    using Entry = std::function<void()>;
    const std::vector<Entry> entries = {
        [&] { mManager.MouseDown(1, 1, 1); },  [&] { mManager.MouseUp(1, 1, 1); },
        [&] { mManager.MousePosition(2, 2); }, [&] { mManager.MouseExit(); },
        [&] { mManager.MouseWheel(1); },       [&] { mManager.KeyChar('a'); },
        [&] { mManager.KeyDown(65); },         [&] { mManager.KeyUp(65); },
    };
    for (const Entry& entry : entries)
    {
        // No real count is -1, so a 2 afterwards was written by this entry and not left by the one
        // before.
        mManager.mLastInputUpdateCount = -1;
        entry();
        EXPECT_EQ(mManager.mLastInputUpdateCount, 2);
    }
}

} // namespace
