/*
 * Checks what one DrawScreen call of the widget manager paints and in which order. Widgets log
 * their own Draw and overlay calls, while a recording image keeps the resulting fills in screen
 * coordinates, so order and clipping can be checked separately. Widgets are drawn in the order
 * they were added, with their children, and overlays they queue come later according to priority.
 * A last test replaces the screen image to watch the surface lock around the drawing.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/widgets/WidgetFlag.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/TestWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vela;
using Events = std::vector<std::string>;

namespace
{

class WidgetManagerDraw : public ::testing::Test
{
protected:
    EventLog mLog;
    // Without an application no game cursor is drawn, so the log holds just the widgets' own
    // lines.
    WidgetManager mManager{nullptr};
    RecordingImage mScreen{800, 600};
    std::vector<std::unique_ptr<TestWidget>> mOwned;

    void SetUp() override
    {
        mManager.SetSize(800, 600);
        mManager.mImage = &mScreen;
    }
    // The manager has to let go of the widgets while they still exist, since mOwned frees them
    // afterwards.
    void TearDown() override { mManager.RemoveAllWidgets(false, true); }

    // Outlives TearDown, which detaches it.
    TestWidget& Make(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        // Each widget is allocated separately, so references returned earlier stay valid when the
        // vector grows.
        mOwned.push_back(std::make_unique<TestWidget>(name, &mLog, x, y, width, height));
        return *mOwned.back();
    }

    std::vector<std::string> TakeCalls()
    {
        // The swap empties the record as it is read, so the next call returns only newer fills.
        std::vector<std::string> calls;
        calls.swap(mScreen.mCalls);
        return calls;
    }
};

TEST_F(WidgetManagerDraw, OnlyDirtyTopLevelWidgetsAreDrawnWhole)
{
    TestWidget& a = Make("A", 10, 20, 100, 50);
    TestWidget& child = Make("a", 90, 40, 30, 30); // reaches outside its parent
    TestWidget& b = Make("B", 300, 300, 20, 20);
    a.mFill = Color(1, 1, 1);
    child.mFill = Color(2, 2, 2);
    b.mFill = Color(3, 3, 3);
    a.AddWidget(&child);
    mManager.AddWidget(&a);
    mManager.AddWidget(&b);

    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(mLog.Take(), (Events{"A Draw", "a Draw", "B Draw"}));
    // The child's origin is (10 + 90, 20 + 40) = (100, 60). Of its 30 x 30 pixels, 10 x 10 lie
    // inside the 100 x 50 parent and survive the clipping.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"FillRect (10,20,100,50) #ff010101 m0",
                                                     "FillRect (100,60,10,10) #ff020202 m0",
                                                     "FillRect (300,300,20,20) #ff030303 m0"}));
    EXPECT_FALSE(a.mDirty || child.mDirty || b.mDirty);

    EXPECT_FALSE(mManager.DrawScreen());
    EXPECT_TRUE(TakeCalls().empty());

    child.Invalidate(); // the whole top-level widget is repainted
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(mLog.Take(), (Events{"A Draw", "a Draw"}));

    // A hidden dirty widget is not drawn and keeps its mark.
    b.mVisible = false;
    b.mDirty = true;
    // The result is true although nothing is painted: it reflects the dirty mark found, not the
    // pixels drawn.
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_EQ(mLog.Take(), Events{});
    EXPECT_TRUE(b.mDirty);
}

TEST_F(WidgetManagerDraw, ClippingFollowsTheClipFieldAndFlag)
{
    struct Case
    {
        const char* mName;
        bool mClipField;
        int32_t mRemoveFlags;
        const char* mChildFill;
    };
    // Clipping to the parent takes both the field and the flag. Switching off either one lets the
    // child fill its full 30 x 30.
    const Case cases[] = {
        {"clipped", true, 0, "FillRect (100,60,10,10) #ff020202 m0"},
        {"clip field off", false, 0, "FillRect (100,60,30,30) #ff020202 m0"},
        {"Clip flag removed", true, WidgetFlag_Clip, "FillRect (100,60,30,30) #ff020202 m0"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.mName);
        // Each case makes new widgets and removes the parent at its end, so the two recorded fills
        // belong to this case: the parent's first, then the child's.
        TestWidget& a = Make("A", 10, 20, 100, 50);
        TestWidget& child = Make("a", 90, 40, 30, 30);
        child.mFill = Color(2, 2, 2);
        a.AddWidget(&child);
        a.mClip = testCase.mClipField;
        a.mWidgetFlagsMod.mRemoveFlags = testCase.mRemoveFlags;
        mManager.AddWidget(&a);
        mManager.DrawScreen();
        std::vector<std::string> calls = TakeCalls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1], testCase.mChildFill);
        mManager.RemoveWidget(&a);
    }
}

// Overlays are drawn after the widgets in ascending priority, equal ones in
// the order queued; a container of priority p first draws every overlay
// queued below p.
TEST_F(WidgetManagerDraw, OverlayOrderAndPriorities)
{
    TestWidget& w1 = Make("W1", 10, 10, 10, 10);
    TestWidget& w2 = Make("W2", 20, 20, 10, 10);
    TestWidget& w3 = Make("W3", 30, 30, 10, 10);
    TestWidget& w4 = Make("W4", 40, 40, 10, 10);
    TestWidget& w5 = Make("W5", 50, 50, 10, 10);
    w1.mOverlayPriority = 5;
    w2.mOverlayPriority = 1;
    // This is the widget's own priority, not an overlay request: W3 queues nothing but forces out
    // overlays below 3 before it is drawn.
    w3.mPriority = 3;
    w4.mOverlayPriority = 5;
    w5.mOverlayPriority = 0;
    w2.mFill = Color(2, 2, 2);
    for (TestWidget* widget : {&w1, &w2, &w3, &w4, &w5})
        mManager.AddWidget(widget);

    mManager.DrawScreen();
    // When W3 is reached, the queue holds W1 at 5 and W2 at 1, so only W2's overlay is drawn
    // early. W5's overlay, at 0, is queued after that point and waits for the end, where it comes
    // before W1 and W4, which share priority 5.
    EXPECT_EQ(mLog.Take(), (Events{"W1 Draw", "W2 Draw", "W2 Overlay", "W3 Draw", "W4 Draw",
                                   "W5 Draw", "W5 Overlay", "W1 Overlay", "W4 Overlay"}));
    EXPECT_TRUE(mManager.mDeferredOverlays.empty());
    // The queue, its lowest priority and the current graphics must all be reset after a frame, or
    // the next one would start with stale state.
    EXPECT_EQ(mManager.mMinDeferredOverlayPriority, WidgetManager::kNoOverlayPriority);
    EXPECT_EQ(mManager.mCurrentGraphics, nullptr);
    // The overlay's context is the screen's, moved to the widget.
    std::vector<std::string> calls = TakeCalls();
    // The third call is W2's early overlay, after the fills of W1 and W2.
    EXPECT_EQ(calls[2], "FillRect (20,20,1,1) #ff020202 m0");

    // Only what this frame's Draw calls queued is drawn.
    w1.Invalidate();
    mManager.DrawScreen();
    EXPECT_EQ(mLog.Take(), (Events{"W1 Draw", "W1 Overlay"}));
}

TEST_F(WidgetManagerDraw, ModalFlagsReachTheDrawPass)
{
    TestWidget& below = Make("L", 0, 0, 100, 100);
    TestWidget& modal = Make("M", 0, 0, 50, 50);
    TestWidget& above = Make("H", 0, 0, 20, 20);
    for (TestWidget* widget : {&below, &modal, &above})
        mManager.AddWidget(widget);
    // Takes the Draw flag from the widgets below the modal one. L was added before M and is left
    // out, while H was added after it and is still drawn.
    mManager.AddBaseModal(&modal, {0, WidgetFlag_Draw});
    mManager.DrawScreen();
    EXPECT_EQ(mLog.Take(), (Events{"M Draw", "H Draw"}));
    // This differs from a hidden widget, which keeps its mark.
    EXPECT_FALSE(below.mDirty); // visited, so its mark is cleared
}

} // namespace

namespace
{
// A display image that only records when its surface is locked and unlocked.
class LockRecordingImage : public DDImage
{
public:
    LockRecordingImage(DDInterface* display, EventLog* log) : DDImage(display), mLog(log) {}
    // Neither override calls DDImage, so no real surface is locked, and the result can be chosen
    // by the test.
    bool LockSurface() override
    {
        mLog->Add("%s", "lock");
        return mLockSucceeds;
    }
    bool UnlockSurface() override
    {
        mLog->Add("%s", "unlock");
        return true;
    }

    EventLog* mLog;
    bool mLockSucceeds = true;
};
} // namespace

TEST(WidgetManagerSurface, KeepsTheScreenSurfaceLockedWhileItDraws)
{
    EventLog log;
    VelaAppBase app;
    DDInterface display(&app);
    WidgetManager manager(nullptr);
    manager.SetSize(100, 100);
    // When locking fails the widget is still drawn, but no unlock may follow, because no lock is
    // held.
    for (bool lockSucceeds : {true, false})
    {
        LockRecordingImage screen(&display, &log);
        screen.mLockSucceeds = lockSucceeds;
        manager.mImage = &screen;
        TestWidget widget("W", &log, 0, 0, 10, 10);
        manager.AddWidget(&widget);
        // Discards anything logged while the widget was being added.
        log.Take();
        manager.DrawScreen();
        std::vector<std::string> expected = {"lock", "W Draw"};
        if (lockSucceeds)
        {
            expected.push_back("unlock");
        }
        EXPECT_EQ(log.Take(), expected);
        // The widget and the screen image end with this iteration, so the manager must drop both
        // pointers before then.
        manager.RemoveAllWidgets(false, true);
        manager.mImage = nullptr;
    }
}
