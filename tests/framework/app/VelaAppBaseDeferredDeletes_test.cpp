/*
 * Checks at which loop depth a deferred delete is carried out. One widget waits by stepping the
 * loop again from inside its own update, and a second widget queues a deletion during that wait.
 * The shared log proves the order: the inner widget dies while the wait is running, the outer one
 * after it has returned.
 */
#include "platform/time/FakeClock.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vela;
using namespace Vela::Test;
using Events = std::vector<std::string>;

namespace
{

class DoomedWidget : public Widget
{
public:
    DoomedWidget(EventLog* log, const char* name) : mLog(log), mName(name) {}
    ~DoomedWidget() override { mLog->Add("%s deleted", mName); }

private:
    EventLog* mLog;
    const char* mName;
};

// Waits in the loop, as a modal dialog does, from inside its update.
class WaitingWidget : public Widget
{
public:
    EventLog* mLog = nullptr;
    Widget* mOuter = nullptr;
    Widget* mInner = nullptr;
    bool mWaiting = false;
    bool mDone = false;

    void Update() override
    {
        if (mWaiting || mDone)
            return;
        // Set before the nested steps, because those update widgets again and a second wait must
        // not start inside the first.
        mDone = true;
        mWaiting = true;
        // Queued at depth 1, so the steps at depth 2 have to leave it alive.
        gVelaApp->QueueDeferredDelete(mOuter);
        mLog->Add("wait starts at depth %d", gVelaApp->mLoopDepth);
        for (int steps = 0; steps < 500 && mInner; ++steps)
        {
            gVelaApp->ProcessStep();
            // The destructor's log line is the only sign that the widget is gone. Clearing the
            // pointer ends the loop before its limit of 500.
            if (!mLog->mEvents.empty() && mLog->mEvents.back() == "inner deleted")
                mInner = nullptr;
        }
        mLog->Add("wait ends");
        mWaiting = false;
    }
};

// Queues a widget for deletion from an update inside the wait.
class QueueingWidget : public Widget
{
public:
    WaitingWidget* mWaiter = nullptr;

    void Update() override
    {
        if (!mWaiter->mWaiting || !mWaiter->mInner || mQueued)
            return;
        mQueued = true;
        mWaiter->mLog->Add("inner queued at depth %d", gVelaApp->mLoopDepth);
        gVelaApp->QueueDeferredDelete(mWaiter->mInner);
    }

private:
    bool mQueued = false;
};

} // namespace

TEST(AppDeferredDeletes, WidgetsAreDeletedBackAtTheDepthThatQueuedThem)
{
    AppEnvironment environment;
    PlatformUseFakeClock(true);
    PlatformSetFakeTime(200000);
    {
        EventLog log;
        VelaAppBase app;
        app.Init();
        WaitingWidget waiter;
        QueueingWidget queuer;
        waiter.mLog = &log;
        waiter.mOuter = new DoomedWidget(&log, "outer");
        waiter.mInner = new DoomedWidget(&log, "inner");
        queuer.mWaiter = &waiter;
        app.mWidgetManager->AddWidget(&waiter);
        app.mWidgetManager->AddWidget(&queuer);

        for (int steps = 0; steps < 100 && !waiter.mDone; ++steps)
            app.ProcessStep();
        EXPECT_EQ(log.Take(), (Events{"wait starts at depth 1", "inner queued at depth 2",
                                      "inner deleted", "wait ends", "outer deleted"}));
        EXPECT_TRUE(app.mDeferredDeletes.empty());
        // The widgets live on the stack and are destroyed before the app, so they leave its
        // manager first.
        app.mWidgetManager->RemoveAllWidgets();
    }
    PlatformUseFakeClock(false);
}
