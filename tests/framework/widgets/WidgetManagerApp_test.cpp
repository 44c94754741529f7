#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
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

// An application that logs the calls the widgets make into it.
class LoggingApp : public VelaAppBase
{
public:
    EventLog* mLog;

    explicit LoggingApp(EventLog* log) : mLog(log) {}

    void UpdateCursor() override { mLog->Add("cursor %d", mCursorType); }
    void DrawGameCursor(Graphics* g) override
    {
        mLog->Add("game cursor");
        g->FillRect(0, 0, 1, 1);
    }
};

// A widget that logs its destruction and may hand a helper widget of its
// own to the deferred-delete queue then.
class DoomedWidget : public TestWidget
{
public:
    using TestWidget::TestWidget;
    Widget* mHelper = nullptr;
    ~DoomedWidget() override
    {
        mLog->Add("%s deleted", mName.c_str());
        if (mHelper != nullptr && gVelaApp != nullptr)
            gVelaApp->QueueDeferredDelete(mHelper);
    }
};

class WidgetManagerApp : public ::testing::Test
{
protected:
    EventLog mLog;
    LoggingApp mApp{&mLog};
    WidgetManager mManager{&mApp};
    RecordingImage mScreen{800, 600};

    void SetUp() override
    {
        mManager.SetSize(800, 600);
        mManager.mImage = &mScreen;
    }
};

TEST_F(WidgetManagerApp, HandCursorWhileOverAWidgetThatAsksForIt)
{
    TestWidget plain("P", &mLog, 0, 0, 100, 100);
    TestWidget button("B", &mLog, 200, 0, 100, 100);
    button.mHandCursor = true;
    mManager.AddWidget(&plain);
    mManager.AddWidget(&button);
    mManager.MousePosition(10, 10);
    mManager.MousePosition(210, 10);
    mManager.MousePosition(20, 10);
    EXPECT_EQ(mLog.Take(),
              (Events{"P Enter", "P Move 10,10", "P Leave", "B Enter", "cursor 1", "B Move 10,10",
                      "B Leave", "cursor 0", "P Enter", "P Move 20,10"}));
    EXPECT_EQ(mApp.mCursorType, 0);
    mManager.RemoveAllWidgets();
}

TEST_F(WidgetManagerApp, GameCursorAfterTheDirtyWidgetsAndBeforeTheOverlays)
{
    TestWidget widget("W", &mLog, 10, 10, 10, 10);
    widget.mOverlayPriority = 0;
    mManager.AddWidget(&widget);
    mManager.DrawScreen();
    EXPECT_EQ(mLog.Take(), (Events{"W Draw", "game cursor", "W Overlay"}));
    EXPECT_EQ(mScreen.mCalls[1], "FillRect (0,0,1,1) #ff000000 m0"); // at the screen origin
    EXPECT_FALSE(mManager.DrawScreen());
    EXPECT_EQ(mLog.Take(), Events{}); // not even the cursor when nothing is dirty
    mManager.RemoveAllWidgets();
}

TEST_F(WidgetManagerApp, StretchModeFollowsThe3DFlag)
{
    struct StretchProbe : TestWidget
    {
        using TestWidget::TestWidget;
        void Draw(Graphics* g) override
        {
            mLog->Add("fast %d linear %d", g->mFastStretch, g->mLinearBlend);
        }
    };
    StretchProbe probe("S", &mLog);
    mManager.AddWidget(&probe);
    mManager.DrawScreen();
    EXPECT_EQ(mLog.Take(), (Events{"fast 1 linear 0", "game cursor"}));

    mApp.mDDInterface = new DDInterface(&mApp); // the application deletes it
    mApp.mDDInterface->mIs3D = true;
    probe.Invalidate();
    mManager.DrawScreen();
    EXPECT_EQ(mLog.Take(), (Events{"fast 0 linear 1", "game cursor"}));
    mManager.RemoveAllWidgets();
}

// A widget that leaves the tree during an update is deleted through the
// application's queue once the loop is back at the depth that queued it.
TEST_F(WidgetManagerApp, DeferredDeleteOfAWidgetRemovedDuringAnUpdate)
{
    TestWidget screen("S", &mLog, 0, 0, 800, 600);
    auto* dialog = new DoomedWidget("D", &mLog, 100, 100, 50, 50);
    dialog->mHelper = new DoomedWidget("H", &mLog);
    TestWidget after("A", &mLog);
    mManager.AddWidget(&screen);
    mManager.AddWidget(dialog);
    mManager.AddWidget(&after);
    dialog->mOnUpdate = [&]
    {
        mManager.RemoveWidget(dialog);
        mApp.QueueDeferredDelete(dialog);
    };

    mApp.mLoopDepth = 1;
    mManager.UpdateFrame();
    EXPECT_EQ(after.mUpdates, 1);
    mApp.mLoopDepth = 2; // a nested wait does not delete what the outer level queued
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(mLog.Take(), Events{});
    mApp.mLoopDepth = 1;
    mApp.ProcessDeferredDeletes();
    EXPECT_EQ(mLog.Take(), (Events{"D deleted", "H deleted"}));
    EXPECT_TRUE(mApp.mDeferredDeletes.empty());
    mManager.UpdateFrame();
    EXPECT_EQ(screen.mUpdates, 2);
    mManager.RemoveAllWidgets();
}

} // namespace
