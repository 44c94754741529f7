#include "framework/app/DemoStream.h"
#include "framework/app/VelaAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/time/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vela;

namespace
{

class CountingApp : public VelaAppBase
{
public:
    int mPresents = 0;
    std::vector<DWORD> mPresentTimes;
    void PresentFrame(const Rect*) override
    {
        ++mPresents;
        mPresentTimes.push_back(PlatformFakeTime());
    }
};

class AppLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        PlatformUseFakeClock(true);
        PlatformSetFakeTime(100000);
        mApp = std::make_unique<CountingApp>();
        mApp->mLoadingCompleted = true;
    }
    void TearDown() override
    {
        mApp.reset();
        PlatformUseFakeClock(false);
    }

    // Loop steps until the fake clock has moved on by the given time. A real
    // clock also moves while the loop works: a cycle that would sleep less than
    // 1 ms lets a millisecond pass.
    void RunFor(DWORD milliseconds)
    {
        const DWORD end = PlatformFakeTime() + milliseconds;
        int idleSteps = 0;
        while (static_cast<int32_t>(PlatformFakeTime() - end) < 0)
        {
            const DWORD before = PlatformFakeTime();
            ASSERT_TRUE(mApp->ProcessStep());
            idleSteps = PlatformFakeTime() == before ? idleSteps + 1 : 0;
            if (idleSteps > 100)
                PlatformAdvanceFakeTime(1);
        }
    }

    // Updates run from now until the loop first sleeps.
    int32_t UpdatesUntilSleep()
    {
        const int32_t updates = mApp->mUpdateCount;
        const int32_t sleeps = mApp->mSleepCount;
        for (int steps = 0; mApp->mSleepCount == sleeps && steps < 10000; ++steps)
            mApp->ProcessStep();
        return mApp->mUpdateCount - updates;
    }

    std::unique_ptr<CountingApp> mApp;
};

} // namespace

TEST_F(AppLoopTest, RunsOneHundredUpdatesASecond)
{
    RunFor(50);
    const int32_t start = mApp->mUpdateCount;
    RunFor(1000);
    EXPECT_NEAR(mApp->mUpdateCount - start, 100, 1);
}

TEST_F(AppLoopTest, CatchUpAfterAStallIsCappedAt200Milliseconds)
{
    struct Case
    {
        double multiplier;
        int32_t updates; // 200 ms of frames
    };
    for (const Case& c : {Case{1.0, 20}, Case{0.25, 5}, Case{1.5, 30}})
    {
        SCOPED_TRACE(c.multiplier);
        mApp->mUpdateMultiplier = c.multiplier;
        RunFor(100);
        UpdatesUntilSleep();
        PlatformAdvanceFakeTime(5000);
        EXPECT_EQ(UpdatesUntilSleep(), c.updates);
    }
}

TEST_F(AppLoopTest, ForcedDrawsBreakUpLongRunsOfUpdatesOnceLoaded)
{
    struct Case
    {
        double multiplier;
        bool loaded;
        int32_t longestRun;
    };
    for (const Case& c : {Case{1.0, true, 9}, Case{0.25, true, 2}, Case{1.0, false, 20}})
    {
        SCOPED_TRACE(testing::Message() << c.multiplier << " " << c.loaded);
        mApp->mUpdateMultiplier = c.multiplier;
        mApp->mLoadingCompleted = c.loaded;
        RunFor(100);
        UpdatesUntilSleep();
        PlatformAdvanceFakeTime(5000);
        // Count the updates between draw decisions (a pass that did not update).
        int32_t run = 0, longest = 0;
        const int32_t sleeps = mApp->mSleepCount;
        while (mApp->mSleepCount == sleeps)
        {
            const int32_t before = mApp->mUpdateCount;
            const int32_t state = mApp->mUpdateAppState;
            mApp->ProcessStep();
            if (mApp->mUpdateCount != before)
                longest = std::max(longest, ++run);
            else if (state == 1)
                run = 0;
        }
        EXPECT_EQ(longest, c.longestRun);
    }
}

TEST_F(AppLoopTest, AnUnchangedScreenIsPresentedOnceASecond)
{
    RunFor(10000);
    ASSERT_GE(mApp->mPresents, 9);
    EXPECT_EQ(mApp->mDrawCount, mApp->mPresents);
    for (size_t i = 1; i < mApp->mPresentTimes.size(); ++i)
    {
        const DWORD gap = mApp->mPresentTimes[i] - mApp->mPresentTimes[i - 1];
        EXPECT_GE(gap, 1000u);
        EXPECT_LE(gap, 1010u);
    }
}

// Frames drawn faster than the display refreshes are never seen: a window is shown at most once
// a refresh, as full-screen flips are (the flip itself waits there), unless the display waits
// for the vertical blank itself.
TEST_F(AppLoopTest, AWindowIsPresentedNoMoreOftenThanTheDisplayRefreshes)
{
    // Changes every update, so that every frame draws.
    class Ticking : public Widget
    {
    public:
        void Update() override
        {
            Widget::Update();
            Invalidate();
        }
    };
    struct Case
    {
        bool mWindowed, mWaitForVSync, mNoWindowedVSync;
        int32_t mPresents;
    };
    // The display of the loop refreshes every 16 ms.
    const Case cases[] = {{true, false, true, 63},
                          {true, true, true, 63},
                          {true, true, false, 100},
                          {false, false, true, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mWindowed << c.mWaitForVSync << c.mNoWindowedVSync);
        mApp = std::make_unique<CountingApp>();
        mApp->mLoadingCompleted = true;
        mApp->mDDInterface = new DDInterface(mApp.get());
        mApp->mIsPhysWindowed = c.mWindowed;
        mApp->mWaitForVSync = c.mWaitForVSync;
        mApp->mNoWindowedVSync = c.mNoWindowedVSync;
        Ticking ticking;
        mApp->mWidgetManager->AddWidget(&ticking);
        RunFor(100);
        const int32_t presents = mApp->mPresents;
        RunFor(1000);
        EXPECT_NEAR(mApp->mPresents - presents, c.mPresents, 2);
        if (c.mPresents < 100)
        {
            for (size_t i = static_cast<size_t>(presents) + 1; i < mApp->mPresentTimes.size(); ++i)
                EXPECT_GE(mApp->mPresentTimes[i] - mApp->mPresentTimes[i - 1], 16u);
        }
        mApp->mWidgetManager->RemoveWidget(&ticking);
    }
}

TEST_F(AppLoopTest, HaltedLoopsNeitherUpdateNorSleep)
{
    mApp->mUpdateMultiplier = 0.0;
    for (int i = 0; i < 100; ++i)
        mApp->ProcessStep();
    EXPECT_EQ(mApp->mUpdateCount, 0);
    EXPECT_EQ(mApp->mSleepCount, 0);
    // Input is still handed on, as while a demo is paused.
    mApp->mDeferredMessages.push_back(MSG{});
    mApp->ProcessStep();
    mApp->ProcessStep();
    EXPECT_TRUE(mApp->mDeferredMessages.empty());
    mApp->mPlaybackPaused = true;
    mApp->mUpdateMultiplier = 1.0;
    mApp->mDeferredMessages.push_back(MSG{});
    mApp->ProcessStep();
    mApp->ProcessStep();
    EXPECT_TRUE(mApp->mDeferredMessages.empty());
    mApp->mPlaybackPaused = false;

    // Step mode 2: every timed step sleeps one update step instead.
    mApp->mUpdateMultiplier = 1.0;
    mApp->mStepMode = 2;
    const DWORD start = PlatformFakeTime();
    for (int i = 0; i < 10; ++i)
        mApp->ProcessStep();
    EXPECT_EQ(mApp->mUpdateCount, 0);
    EXPECT_EQ(PlatformFakeTime() - start, 50u);

    // Step mode 1 runs one update and one frame, then waits again.
    mApp->mStepMode = 1;
    mApp->mUpdateAppState = 1;
    mApp->ProcessStep();
    EXPECT_EQ(mApp->mUpdateCount, 1);
    EXPECT_EQ(mApp->mStepMode, 2);
}

TEST_F(AppLoopTest, ATimedPassThatMayNotSleepSaysSo)
{
    RunFor(100);
    const int32_t sleeps = mApp->mSleepCount;
    mApp->ResetUpdateTiming();
    mApp->mUpdateAppState = 1;
    mApp->mHasPendingDraw = false;
    EXPECT_FALSE(mApp->TimedUpdate(false));
    EXPECT_EQ(mApp->mSleepCount, sleeps);
    mApp->mUpdateAppState = 1;
    EXPECT_TRUE(mApp->TimedUpdate(true));
    EXPECT_EQ(mApp->mSleepCount, sleeps + 1);
}

TEST_F(AppLoopTest, TheLoadingThrottleLeavesTimeToTheLoadingThread)
{
    // A pass that worked 20 ms sleeps 40 ms while loading.
    class SlowApp : public CountingApp
    {
    public:
        void UpdateFrame() override
        {
            CountingApp::UpdateFrame();
            PlatformAdvanceFakeTime(20);
        }
    };
    mApp = std::make_unique<SlowApp>();
    mApp->mLoadingThrottle = true;
    mApp->mUpdateAppState = 1;
    mApp->AccumulateElapsedTime();
    PlatformAdvanceFakeTime(10);
    const DWORD start = PlatformFakeTime();
    ASSERT_TRUE(mApp->TimedUpdate(true));
    EXPECT_EQ(mApp->mUpdateCount, 1);
    EXPECT_EQ(PlatformFakeTime() - start, 60u);
    mApp->mUpdateAppState = 1;
    EXPECT_FALSE(mApp->TimedUpdate(false)) << "the throttle would have to sleep";
}

TEST_F(AppLoopTest, ShutdownFromAnotherThreadIsActedOnByTheNextTimedPass)
{
    mApp->mPrimaryThreadId = 1; // not this thread: the call only requests
    mApp->Shutdown();
    EXPECT_FALSE(mApp->mShutdown);
    EXPECT_TRUE(mApp->mShutdownRequested);
    mApp->mPrimaryThreadId = 0;
    mApp->mUpdateAppState = 1;
    mApp->TimedUpdate(true);
    EXPECT_TRUE(mApp->mShutdown);
    EXPECT_FALSE(mApp->ProcessStep());
    mApp->Shutdown(); // a second call does nothing
    EXPECT_TRUE(mApp->mShutdown);
}

TEST_F(AppLoopTest, FastForwardRunsUpdatesBackToBackSilentlyAndRedrawsOnceASecond)
{
    // A demo of 600 quiet updates: filler records every 15.
    Buffer stream;
    for (int i = 0; i < 40; ++i)
    {
        stream.WriteBits(15, 4);
        stream.WriteBits(0, 1);
        stream.WriteBits(DemoLongCommand::Filler, 5);
    }
    // Each update takes 10 ms: a second passes after 100 of them.
    std::vector<int32_t> redrawnAt;
    class TimedApp : public CountingApp
    {
    public:
        std::vector<int32_t>* mRedrawnAt = nullptr;
        void UpdateFrame() override
        {
            CountingApp::UpdateFrame();
            PlatformAdvanceFakeTime(10);
        }
        bool Redraw() override
        {
            mRedrawnAt->push_back(mUpdateCount);
            return CountingApp::Redraw();
        }
    };
    auto app = std::make_unique<TimedApp>();
    app->mRedrawnAt = &redrawnAt;
    app->mPlayingDemoBuffer = true;
    app->mDemoBuffer = stream;
    app->mFastForwardToUpdateNum = 300;
    mApp = std::move(app);

    mApp->mUpdateAppState = 1;
    mApp->mHasPendingDraw = false;
    for (int32_t passes = 0; mApp->mUpdateCount < 300 && passes < 100; ++passes)
    {
        ASSERT_TRUE(mApp->TimedUpdate(true));
        EXPECT_TRUE(mApp->IsMuted()) << "muted while running ahead";
    }
    EXPECT_EQ(mApp->mUpdateCount, 300);
    EXPECT_EQ(redrawnAt, (std::vector<int32_t>{100, 200, 300})) << "a frame per second of running";
    mApp->TimedUpdate(true);
    EXPECT_FALSE(mApp->IsMuted()) << "the target reached, the sound comes back";

    // One step ahead ('N'): a single update, shown at once, without muting.
    mApp->mFastForwardToUpdateNum = mApp->mUpdateCount + 1;
    mApp->mFastForwardStep = true;
    redrawnAt.clear();
    mApp->TimedUpdate(true);
    EXPECT_EQ(mApp->mUpdateCount, 301);
    EXPECT_EQ(redrawnAt, std::vector<int32_t>{301});
    EXPECT_FALSE(mApp->mFastForwardStep);
    EXPECT_FALSE(mApp->IsMuted());
}
