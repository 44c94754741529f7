/*
 * Drives a screen saver by hand, without entering Run, and checks which input closes it; a
 * separate test covers resting while the user is away. Input goes through Deliver or straight into
 * ScreenSaverFilter, and Drain then handles what was posted or deferred, so mShutdown is looked at
 * only after a Drain. The tests that depend on time switch to a fake clock and back.
 */
#include "platform/desktop/SystemMetricsApi.h"
#include "platform/module/ModuleRegistry.h"
#include "platform/time/FakeClock.h"
#include "platform/window/MessageApi.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vela;
using namespace Vela::Test;

namespace
{

class ScreenSaverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mApp = std::make_unique<LoggingApp>(&mLog);
        mApp->mRegKey = "Vela\\Saver";
        mApp->mIsScreenSaver = true;
        mApp->Init();
        // Run is not called here, so the running state is set by hand.
        mApp->mRunning = true;
        Drain();
    }
    void TearDown() override { mApp.reset(); }

    // What the system delivered meanwhile, handed on as the loop does.
    void Drain()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        mApp->ProcessDeferredMessages(false);
    }
    // True when the deferred queue did not grow, meaning the saver kept the move to itself; false
    // when the move was passed on to the application.
    bool MoveTo(int32_t x, int32_t y)
    {
        const size_t queued = mApp->mDeferredMessages.size();
        Deliver(*mApp, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        return mApp->mDeferredMessages.size() == queued; // consumed by the saver
    }

    AppEnvironment mEnvironment;
    EventLog mLog;
    std::unique_ptr<LoggingApp> mApp;
};

} // namespace

TEST_F(ScreenSaverTest, TheFourthMoveToANewPlaceOrAnyKeyClosesIt)
{
    EXPECT_FALSE(mApp->mOnlyAllowOneCopyToRun);
    EXPECT_EQ(mApp->mCursorType, CursorType::None);
    // The places that count are (10,10), (11,10), (12,10) and (13,10); only the fourth is let
    // through.
    EXPECT_TRUE(MoveTo(10, 10));
    EXPECT_TRUE(MoveTo(10, 10)) << "the same place again does not count";
    EXPECT_TRUE(MoveTo(11, 10));
    EXPECT_TRUE(MoveTo(12, 10));
    EXPECT_FALSE(MoveTo(13, 10));
    Drain();
    EXPECT_TRUE(mApp->mShutdown);

    // A key press closes another saver at once.
    TearDown();
    SetUp();
    LRESULT result = 0;
    EXPECT_FALSE(mApp->ScreenSaverFilter(mApp->mHWnd, WM_KEYDOWN, 'A', 0, &result));
    Drain();
    EXPECT_TRUE(mApp->mShutdown);
}

TEST_F(ScreenSaverTest, SystemCommandsAreRefusedAndOtherWindowsDoNotClose)
{
    // Starts at 1 so that the 0 checked below must have been written by the filter.
    LRESULT result = 1;
    EXPECT_TRUE(mApp->ScreenSaverFilter(mApp->mHWnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(mApp->ScreenSaverFilter(mApp->mInvisHWnd, WM_LBUTTONDOWN, 0, 0, &result));
    EXPECT_FALSE(mApp->ScreenSaverFilter(mApp->mHWnd, WM_ACTIVATEAPP, 1, 0, &result));
    Drain();
    EXPECT_FALSE(mApp->mShutdown);
}

TEST_F(ScreenSaverTest, InputRightAfterTheMonitorWokeDoesNotClose)
{
    PlatformUseFakeClock(true);
    PlatformSetFakeTime(700000);
    Deliver(*mApp, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    // Six different places, more than the four that would otherwise close the saver, all without
    // the fake clock moving.
    for (int32_t x = 1; x <= 6; ++x)
        MoveTo(x, 1);
    LRESULT result = 0;
    mApp->ScreenSaverFilter(mApp->mHWnd, WM_ACTIVATEAPP, 0, 0, &result);
    Drain();
    EXPECT_FALSE(mApp->mShutdown);
    PlatformAdvanceFakeTime(1000);
    // One second on, a single move is enough, where a fresh saver takes four.
    MoveTo(7, 1);
    Drain();
    EXPECT_TRUE(mApp->mShutdown);
    PlatformUseFakeClock(false);
}

TEST_F(ScreenSaverTest, AWrongPasswordKeepsTheSaverAndCountsMovesAfresh)
{
    // The lambda becomes a plain function pointer and so cannot capture; statics carry its answer
    // and its call count instead.
    static bool sAnswer = false;
    static int sAsked = 0;
    sAsked = 0;
    mApp->mVerifyScreenSavePwd = [](HWND) -> BOOL
    {
        ++sAsked;
        return sAnswer ? TRUE : FALSE;
    };
    LRESULT result = 0;
    sAnswer = false;
    mApp->ScreenSaverFilter(mApp->mHWnd, WM_KEYDOWN, 'A', 0, &result);
    Drain();
    EXPECT_EQ(sAsked, 1);
    EXPECT_FALSE(mApp->mShutdown);
    // With counting begun afresh after the refusal, three new places are still below the limit of
    // four.
    EXPECT_TRUE(MoveTo(100, 1));
    EXPECT_TRUE(MoveTo(101, 1));
    EXPECT_TRUE(MoveTo(102, 1));

    sAnswer = true;
    mApp->ScreenSaverFilter(mApp->mHWnd, WM_KEYDOWN, 'A', 0, &result);
    Drain();
    EXPECT_EQ(sAsked, 2);
    EXPECT_EQ(mApp->mVerifyScreenSavePwd, nullptr);
    EXPECT_TRUE(mApp->mShutdown);
}

namespace
{

DWORD gLastInput = 0;

BOOL FakeLastInputInfo(LASTINPUTINFO* info)
{
    info->dwTime = gLastInput;
    return TRUE;
}

} // namespace

TEST(IdleSuspension, AWindowedRunRestsWhileTheUserIsAway)
{
    AppEnvironment environment;
    // The fake has to be in place while the application is constructed. It is taken away right
    // after, yet the checks below still follow gLastInput, so the function found then is kept.
    PlatformFakeModule("user32.dll", {{"GetLastInputInfo", PlatformExportOf(&FakeLastInputInfo)}});
    EventLog log;
    LoggingApp app(&log);
    PlatformRestoreModule("user32.dll");
    app.mRegKey = "Vela\\Idle";
    app.Init();
    PlatformUseFakeClock(true);
    PlatformSetFakeTime(900000);
    // The system's saver is on with no timeout of its own: one second.
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0);

    gLastInput = 900000;
    app.CheckIdleSuspend(900500);
    EXPECT_FALSE(app.mIdleSuspended);
    // Idle for 1001 ms, just past the one-second limit; the check before it saw only 500 ms.
    app.CheckIdleSuspend(901001);
    EXPECT_TRUE(app.mIdleSuspended);
    // The draw checks again at the clock's time: still away then.
    PlatformSetFakeTime(901001);
    EXPECT_FALSE(app.UpdateApp());
    EXPECT_FALSE(app.Redraw());

    // Back: input once more (the later of the system's and the queue's).
    gLastInput = 901500;
    app.CheckIdleSuspend(901600);
    EXPECT_FALSE(app.mIdleSuspended);
    EXPECT_TRUE(app.mWidgetManager->mDirty);
    EXPECT_TRUE(app.UpdateApp());

    // In full screen it never rests.
    app.mIsPhysWindowed = false;
    // The last input set above is 88500 ms old by now, far past the limit, so it is full screen
    // that keeps the run awake.
    app.CheckIdleSuspend(990000);
    EXPECT_FALSE(app.mIdleSuspended);
    // Without an active system saver neither.
    app.mIsPhysWindowed = true;
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    app.CheckIdleSuspend(1000000);
    EXPECT_FALSE(app.mIdleSuspended);
    PlatformUseFakeClock(false);
}
