/*
 * Follows keyboard, mouse, focus and close messages from the window procedure to the widgets.
 * Deliver hands a message to the window procedure, which acts on a few things at once, such as
 * activation and Alt+Enter, and queues the rest; ProcessStep then passes on one queued message,
 * ProcessDeferredMessages(false) all of them. A single widget writes what reaches it to a log, and
 * Take reads and empties that log, so a check sees what happened since the previous one. Input
 * scripts enter one stage earlier, through the system's message queue, which FeedAt drains.
 */
#include "framework/app/DemoStream.h"
#include "platform/cursor/CursorApi.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"
#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace Vela;
using namespace Vela::Test;
using Events = std::vector<std::string>;

namespace
{

// Bit 29 of a key message's lParam is the context code, set when Alt is down during the press.
constexpr LPARAM kAltBit = LPARAM{1} << 29;

class AppInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mApp = std::make_unique<LoggingApp>(&mLog);
        mApp->Init();
        ASSERT_NE(mApp->mHWnd, nullptr);
        mWidget.Resize(0, 0, 640, 480);
        mApp->mWidgetManager->AddWidget(&mWidget);
        // Key messages go to the focused widget, so without this the log would show no keys.
        mApp->mWidgetManager->SetFocus(&mWidget);
        // What the system delivered while the window was made is handed on first.
        for (int i = 0; i < 10; ++i)
            mApp->ProcessStep();
        mApp->ProcessDeferredMessages(false);
        mLog.Take();
    }
    void TearDown() override
    {
        // The widget belongs to the fixture, not to the manager, so it is taken out before the
        // application goes.
        mApp->mWidgetManager->RemoveWidget(&mWidget);
        mApp.reset();
    }

    // Lists the waiting messages in order without taking them out.
    std::vector<UINT> Queued() const
    {
        std::vector<UINT> messages;
        for (const MSG& message : mApp->mDeferredMessages)
            messages.push_back(message.message);
        return messages;
    }
    bool KeyHeld(int32_t key) const { return mApp->mWidgetManager->mKeyDown[key]; }

    // The script's events due at the update go through the system's queue to the widgets;
    // what the widgets and the application logged, mouse moves left out.
    Events FeedAt(int32_t update, int32_t loadedAt)
    {
        // The update counter is set by hand, so a test can jump between updates and even go back.
        mApp->mUpdateCount = update;
        mApp->mLoadingCompletedUpdate = loadedAt;
        mApp->FeedInputScript();
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            // Dispatching brings the message to the window procedure, which puts it in the
            // application's own queue; the call after the loop empties that.
            DispatchMessageA(&message);
        }
        mApp->ProcessDeferredMessages(false);
        Events events;
        for (const std::string& event : mLog.Take())
        {
            // Searching backwards from position 0 tests for a prefix. Presses and releases bring a
            // move or drag of their own, which the script tests leave out.
            if (event.rfind("move", 0) != 0 && event.rfind("drag", 0) != 0)
                events.push_back(event);
        }
        return events;
    }

    AppEnvironment mEnvironment;
    EventLog mLog;
    std::unique_ptr<LoggingApp> mApp;
    InputWidget mWidget{&mLog};
};

} // namespace

TEST_F(AppInputTest, InputWaitsInTheQueueAndEachLoopStepHandsOnOne)
{
    // The update timer ticks by the real clock: on a loaded machine a late step would find its
    // tick queued behind the input. Only the input is counted here.
    ASSERT_TRUE(KillTimer(mApp->mHWnd, VelaAppBase::kUpdateTimerId));
    Deliver(*mApp, WM_KEYDOWN, 'A');
    Deliver(*mApp, WM_CHAR, 'a');
    Deliver(*mApp, WM_KEYUP, 'A');
    EXPECT_EQ(mLog.Take(), Events{}) << "the window procedure hands nothing to the widgets";
    // A step late by two ticks, as under load.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * mApp->mUpdateStep));
    // Three messages wait: the first step hands on the key down and leaves two, the second the
    // character, the third the key up. The timed pass begins once the queue is empty, which moves
    // mUpdateAppState from 0 to 1.
    mApp->mUpdateAppState = 0;
    mApp->ProcessStep();
    EXPECT_EQ(mLog.Take(), Events{"key down 65"});
    EXPECT_TRUE(KeyHeld('A'));
    EXPECT_EQ(mApp->mUpdateAppState, 0) << "input remains, so no timed pass yet";
    mApp->ProcessStep();
    mApp->ProcessStep();
    EXPECT_EQ(mLog.Take(), (Events{"char a", "key up 65"}));
    EXPECT_EQ(mApp->mUpdateAppState, 1);
    EXPECT_FALSE(KeyHeld('A'));
}

TEST_F(AppInputTest, MouseMessagesCarryClickCodesSignedPositionsAndWheelSteps)
{
    struct Case
    {
        UINT message;
        WPARAM wParam;
        int32_t x, y;
        Events events;
    };
    // The rows run in order and share button and pointer state, so a row cannot be moved alone:
    // the right press at 3,4 has no move before it because the pointer is already there. Left
    // presses count 1 and 2, right ones -1 and -2, and the middle button is 3. MAKELPARAM packs -5
    // as the 16-bit value FFFB, which must be read back as signed, and a wheel turn of -240 is
    // -240 / 120 = -2 steps.
    const Case cases[] = {
        {WM_LBUTTONDOWN, 0, 10, 20, {"move 10,20", "down 10,20 1"}},
        {WM_MOUSEMOVE, 0, -5, -7, {"drag -5,-7"}},
        {WM_LBUTTONUP, 0, -5, -7, {"drag -5,-7", "up -5,-7 1"}},
        {WM_LBUTTONDBLCLK, 0, 3, 4, {"move 3,4", "down 3,4 2"}},
        {WM_LBUTTONUP, 0, 3, 4, {"drag 3,4", "up 3,4 1"}},
        {WM_RBUTTONDOWN, 0, 3, 4, {"down 3,4 -1"}},
        {WM_RBUTTONUP, 0, 3, 4, {"drag 3,4", "up 3,4 -1"}},
        {WM_RBUTTONDBLCLK, 0, 3, 4, {"down 3,4 -2"}},
        {WM_RBUTTONUP, 0, 3, 4, {"drag 3,4", "up 3,4 -1"}},
        {WM_MBUTTONDOWN, 0, 3, 4, {"down 3,4 3"}},
        {WM_MBUTTONUP, 0, 3, 4, {"drag 3,4", "up 3,4 3"}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 0, {"wheel 1"}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, -240), 0, 0, {"wheel -2"}},
    };
    for (const Case& c : cases)
    {
        Deliver(*mApp, c.message, c.wParam, MAKELPARAM(c.x, c.y));
        mApp->ProcessDeferredMessages(false);
        EXPECT_EQ(mLog.Take(), c.events) << std::hex << c.message;
    }
    // The capture is held from a press until the last button is up.
    Deliver(*mApp, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    Deliver(*mApp, WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1));
    Deliver(*mApp, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    mApp->ProcessDeferredMessages(false);
    // The left button is up but the right one still down, so the capture must stay.
    EXPECT_EQ(GetCapture(), mApp->mHWnd);
    Deliver(*mApp, WM_RBUTTONUP, 0, MAKELPARAM(1, 1));
    mApp->ProcessDeferredMessages(false);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AppInputTest, FocusChangesMuteAndLetGoOfHeldInput)
{
    Deliver(*mApp, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    Deliver(*mApp, WM_KEYDOWN, VK_SHIFT);
    mApp->ProcessDeferredMessages(false);
    mLog.Take();

    // A wParam of 0 means that the application is being deactivated.
    Deliver(*mApp, WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(mApp->mActive) << "activation is taken at once";
    EXPECT_TRUE(mApp->mHasFocus) << "its effects wait for the queue";
    mApp->ProcessDeferredMessages(false);
    EXPECT_FALSE(mApp->mHasFocus);
    EXPECT_EQ(mApp->mMuteCount, 1);
    EXPECT_EQ(mApp->mAutoMuteCount, 1);
    // The widgets see held input released although no such message came: 16 is VK_SHIFT, and the
    // left button goes up at its last position, 5,5.
    EXPECT_EQ(mLog.Take(), (Events{"key up 16", "app lost focus", "up 5,5 1"}));
    EXPECT_EQ(mApp->mWidgetManager->mActualDownButtons, 0);

    // Minimised while inactive: still one automatic mute.
    Deliver(*mApp, WM_SIZE, SIZE_MINIMIZED);
    mApp->ProcessDeferredMessages(false);
    EXPECT_TRUE(mApp->mMinimized);
    EXPECT_EQ(mApp->mMuteCount, 2);
    Deliver(*mApp, WM_ACTIVATEAPP, 1);
    mApp->ProcessDeferredMessages(false);
    EXPECT_FALSE(mApp->mHasFocus) << "a minimised window has no focus";
    // Cleared by hand, so that a true value afterwards can come from the restore alone.
    mWidget.mDirty = false;
    Deliver(*mApp, WM_SIZE, SIZE_RESTORED);
    mApp->ProcessDeferredMessages(false);
    EXPECT_TRUE(mApp->mHasFocus);
    EXPECT_TRUE(mWidget.mDirty) << "restoring repaints everything";
    EXPECT_EQ(mApp->mMuteCount, 0);
    // One event for the whole stretch: activating the minimised window did not count as getting
    // the focus.
    EXPECT_EQ(mLog.Take(), Events{"app got focus"});
}

TEST_F(AppInputTest, AltEnterSwitchesModeUnseenAndLeavesNoKeyHeld)
{
    Deliver(*mApp, WM_SYSKEYDOWN, VK_MENU, kAltBit);
    Deliver(*mApp, WM_KEYDOWN, 'B');
    mApp->ProcessDeferredMessages(false);
    ASSERT_TRUE(KeyHeld('B'));
    mLog.Take();

    // Handled inside the window procedure, so the switch is complete when Deliver returns and
    // nothing is left in the queue.
    EXPECT_EQ(Deliver(*mApp, WM_SYSKEYDOWN, VK_RETURN, kAltBit), 0);
    EXPECT_FALSE(mApp->mIsWindowed);
    EXPECT_FALSE(mApp->mIsPhysWindowed);
    EXPECT_FALSE(KeyHeld('B'));
    EXPECT_FALSE(mApp->mAltDown);
    EXPECT_EQ(Queued(), std::vector<UINT>{});
    mApp->ProcessDeferredMessages(false);
    // Neither the Enter key nor a key up for B reaches the widget.
    EXPECT_EQ(mLog.Take(), Events{});

    Deliver(*mApp, WM_SYSKEYDOWN, VK_RETURN, kAltBit);
    EXPECT_TRUE(mApp->mIsWindowed);
    EXPECT_TRUE(mApp->mIsPhysWindowed);

    // A close request at the end of the queue stays there.
    Deliver(*mApp, WM_CLOSE);
    Deliver(*mApp, WM_SYSKEYDOWN, VK_RETURN, kAltBit);
    EXPECT_EQ(Queued(), std::vector<UINT>{WM_CLOSE});
    mApp->ProcessDeferredMessages(false);
    EXPECT_TRUE(mApp->mShutdown);
}

TEST_F(AppInputTest, AltEnterDoesNothingOnceAModeWasForced)
{
    // With the mode fixed, Enter with Alt goes to the widgets as an ordinary key; 13 is VK_RETURN.
    mApp->mForceWindowed = true;
    Deliver(*mApp, WM_SYSKEYDOWN, VK_RETURN, kAltBit);
    EXPECT_TRUE(mApp->mIsWindowed);
    mApp->ProcessDeferredMessages(false);
    EXPECT_EQ(mLog.Take(), Events{"key down 13"});
}

TEST_F(AppInputTest, AltF4ClosesThroughTheQueueAndNothingFollowsTheClose)
{
    Deliver(*mApp, WM_SYSKEYDOWN, VK_F4, kAltBit);
    EXPECT_EQ(Queued(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_CLOSE}));
    EXPECT_EQ(mLog.Take(), Events{"close hook"});
    // This press and the click after it arrive behind the close request and are dropped rather
    // than queued.
    Deliver(*mApp, WM_KEYDOWN, 'C');
    Deliver(*mApp, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(Queued(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_CLOSE}));
    EXPECT_TRUE(IsWindow(mApp->mHWnd)) << "closing is the application's own business";
    mApp->ProcessDeferredMessages(false);
    EXPECT_TRUE(mApp->mShutdown);
    EXPECT_TRUE(mApp->mManualShutdown);
    EXPECT_FALSE(mApp->ProcessStep());
}

TEST_F(AppInputTest, QueueingRules)
{
    // Timer ticks never pile up.
    Deliver(*mApp, WM_TIMER, VelaAppBase::kUpdateTimerId);
    Deliver(*mApp, WM_TIMER, VelaAppBase::kUpdateTimerId);
    EXPECT_EQ(Queued(), std::vector<UINT>{WM_TIMER});
    mApp->ProcessDeferredMessages(false);

    // Nothing is queued while a system box is up.
    mApp->mInSystemDialog = true;
    Deliver(*mApp, WM_KEYDOWN, 'D');
    EXPECT_EQ(Queued(), std::vector<UINT>{});
    mApp->mInSystemDialog = false;

    // The key hook may consume a press; Ctrl and Alt are tracked before it.
    class HookApp : public LoggingApp
    {
    public:
        using LoggingApp::LoggingApp;
        // Called from the window procedure ahead of the queue; returning true consumes the press,
        // so E is not queued.
        bool KeyDownHook(int32_t key, bool ctrl, bool alt) override
        {
            mLog->Add("hook %d %d %d", key, ctrl, alt);
            return key == 'E';
        }
    };
    // The widget has to leave the old manager, which goes away when mApp is replaced.
    mApp->mWidgetManager->RemoveWidget(&mWidget);
    mApp = std::make_unique<HookApp>(&mLog);
    mApp->Init();
    Deliver(*mApp, WM_KEYDOWN, VK_CONTROL);
    Deliver(*mApp, WM_KEYDOWN, 'E');
    Deliver(*mApp, WM_KEYUP, VK_CONTROL);
    Deliver(*mApp, WM_KEYDOWN, 'F');
    // Control's own press already reports Ctrl as held, and its release clears it before F, key
    // 70.
    EXPECT_EQ(mLog.Take(), (Events{"hook 17 1 0", "hook 69 1 0", "hook 70 0 0"}));
    EXPECT_EQ(Queued(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN}));
    EXPECT_EQ(Deliver(*mApp, WM_SYSCHAR, 'r'), 0);
    // TearDown removes the widget from whichever manager mApp then has, so it must be in this one.
    mApp->mWidgetManager->AddWidget(&mWidget);
}

TEST_F(AppInputTest, TheNotifyMessageOfASecondCopyRestoresTheWindow)
{
    ShowWindow(mApp->mHWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(mApp->mHWnd));
    // A zero would mean that there is no message number to listen for, and delivering it would
    // prove nothing.
    ASSERT_NE(mApp->mNotifyGameMessage, 0u);
    EXPECT_EQ(Deliver(*mApp, mApp->mNotifyGameMessage), 0);
    EXPECT_FALSE(IsIconic(mApp->mHWnd));
    EXPECT_EQ(GetForegroundWindow(), mApp->mHWnd);
}

TEST_F(AppInputTest, TimerTicksTellWhenTheMouseLeavesOrEntersTheWindow)
{
    mApp->mRunning = true;
    ShowWindow(mApp->mHWnd, SW_SHOWNORMAL);
    POINT inside = {10, 10};
    ClientToScreen(mApp->mHWnd, &inside);
    // Columns run from 0 to mWidth - 1, so this is the first one outside the client area.
    POINT outside = {mApp->mWidth, 10};
    ClientToScreen(mApp->mHWnd, &outside);
    struct Case
    {
        POINT at;
        bool in;
    };
    for (const Case& c : {Case{inside, true}, Case{outside, false}, Case{inside, true}})
    {
        // The test delivers no mouse message for the new position, so the tick alone has to notice
        // the change.
        SetCursorPos(c.at.x, c.at.y);
        Deliver(*mApp, WM_TIMER, VelaAppBase::kUpdateTimerId);
        mApp->ProcessDeferredMessages(false);
        EXPECT_EQ(mApp->mMouseIn, c.in) << c.at.x;
    }
    mApp->mRunning = false;
}

TEST_F(AppInputTest, DuringDemoPlaybackOnlyClosingIsActedOn)
{
    mApp->mPlayingDemoBuffer = true;
    Deliver(*mApp, WM_KEYDOWN, 'G');
    Deliver(*mApp, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    // Outside playback this clears mActive at once; here it must not.
    Deliver(*mApp, WM_ACTIVATEAPP, 0);
    EXPECT_TRUE(mApp->mActive);
    mApp->ProcessDeferredMessages(false);
    EXPECT_EQ(mLog.Take(), Events{});
    EXPECT_FALSE(mApp->mShutdown);
    Deliver(*mApp, WM_CLOSE);
    mApp->ProcessDeferredMessages(false);
    EXPECT_TRUE(mApp->mShutdown);
    EXPECT_TRUE(mApp->mManualShutdown);
    mApp->mPlayingDemoBuffer = false;
}

// End-to-end runs feed a script through the system's queue: its events reach
// the widgets at their updates, those after "loaded" counted from the update
// at which loading completed.
TEST_F(AppInputTest, AnInputScriptReachesTheWidgetsAtItsUpdates)
{
    ShowWindow(mApp->mHWnd, SW_SHOWNORMAL);
    std::string error;
    ASSERT_TRUE(mApp->mInputScript.Load("# clicks, then a key once loaded\n"
                                        "2 down 10 20\n"
                                        "2 up 10 20\n"
                                        "loaded\n"
                                        "3 type k\n",
                                        &error))
        << error;
    // A loadedAt of -1 stands for loading that has not completed.
    EXPECT_EQ(FeedAt(1, -1), Events{});
    EXPECT_EQ(FeedAt(2, -1), (Events{"down 10,20 1", "up 10,20 1"}));
    EXPECT_EQ(FeedAt(40, -1), Events{}) << "loading has not completed";
    // Loading completed at update 40, so the line marked 3 is due at 43 and not yet at 42.
    EXPECT_EQ(FeedAt(42, 40), Events{});
    // One typed character becomes a key down, a character and a key up; 75 is the virtual key of
    // K.
    EXPECT_EQ(FeedAt(43, 40), (Events{"key down 75", "char k", "key up 75"}));
    EXPECT_TRUE(mApp->mInputScript.Done());

    // A mark of the program's own: its lines wait for it and count from its first time.
    ASSERT_TRUE(mApp->mInputScript.Load("after level\n"
                                        "0 type a\n"
                                        "loaded\n"
                                        "1 type b\n",
                                        &error))
        << error;
    EXPECT_EQ(FeedAt(60, 40), Events{}) << "no level yet; the line behind it waits too";
    mApp->MarkInputScript("level");
    // The second mark comes at update 80 and must change nothing. The line marked 0 counts from
    // the first mark at 60, and the line after "loaded" is due at 40 + 1 = 41, so both go out at
    // 60; counted from 80, the first would still wait.
    mApp->mUpdateCount = 80;
    mApp->MarkInputScript("level");
    EXPECT_EQ(FeedAt(60, 40),
              (Events{"key down 65", "char a", "key up 65", "key down 66", "char b", "key up 66"}));
    EXPECT_TRUE(mApp->mInputScript.Done());

    // A faulty script is refused when it is loaded, and the message names the offending line,
    // counted from 1.
    const struct
    {
        std::string mScript;
        const char* mError;
    } kBad[] = {
        {"move 1 2", "Input script line 1: expected an update number"},
        {"5 move 1 2\n3 move 1 2", "Input script line 2: updates go backwards"},
        {"loaded\nloaded", "Input script line 2: expected an update number"},
        {"loaded now", "Input script line 1: expected an update number"},
        {"after", "Input script line 1: expected an update number"},
        {"after level\n1 move 1 2\nafter level", "Input script line 3: expected an update number"},
        {"1 jump", "Input script line 1: unknown action jump"},
        // Three events a character: what a megabyte of other lines holds at most.
        {"1 type " + std::string(87382, 'a'), "Input script line 1: too much to type"},
    };
    for (const auto& bad : kBad)
    {
        ScriptedInput script;
        // Cuts the text short, as the last entry holds more than 87,000 characters.
        EXPECT_FALSE(script.Load(bad.mScript, &error)) << bad.mScript.substr(0, 80);
        EXPECT_EQ(error, bad.mError);
    }
    // 87381 characters make 262143 events and are accepted; 87382 make 262146 and are refused, so
    // the limit lies between them.
    ScriptedInput longest;
    EXPECT_TRUE(longest.Load("1 type " + std::string(87381, 'a'), &error)) << error;
}

// A script's window events come through the system's queue as the user's do: focus and
// minimising reach the application and a recording keeps them as it keeps the user's; an
// expose changes nothing of the run, a move places the window.
TEST_F(AppInputTest, AScriptsWindowEventsReachTheApplicationAndItsDemo)
{
    ShowWindow(mApp->mHWnd, SW_SHOWNORMAL);
    std::string error;
    ASSERT_TRUE(mApp->mInputScript.Load("1 window blur\n"
                                        "2 window focus\n"
                                        "3 window minimize\n"
                                        "4 window restore\n"
                                        "5 window expose\n"
                                        "6 window move 30 40\n",
                                        &error))
        << error;
    mApp->mRecordingDemoBuffer = true;
    EXPECT_EQ(FeedAt(1, 0), Events{"app lost focus"});
    EXPECT_FALSE(mApp->mActive);
    EXPECT_EQ(FeedAt(2, 0), Events{"app got focus"});
    // Minimising takes the focus away without a separate blur.
    EXPECT_EQ(FeedAt(3, 0), Events{"app lost focus"});
    EXPECT_TRUE(mApp->mMinimized);
    EXPECT_EQ(FeedAt(4, 0), Events{"app got focus"});
    EXPECT_FALSE(mApp->mMinimized);
    EXPECT_EQ(FeedAt(5, 0), Events{});
    EXPECT_EQ(FeedAt(6, 0), Events{});
    // A move sets the corner of the client area, not that of the frame.
    RECT client = {};
    GetClientRect(mApp->mHWnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(mApp->mHWnd, &origin);
    EXPECT_EQ(origin.x, 30);
    EXPECT_EQ(origin.y, 40);
    EXPECT_TRUE(mApp->mInputScript.Done());

    // The demo holds them as the user's: activation off and on, minimised and restored.
    Buffer& demo = mApp->mDemoBuffer;
    demo.SeekFront();
    std::vector<std::pair<int32_t, int32_t>> records;
    DemoRecordHeader header;
    while (!DemoStreamAtEnd(demo) && ReadDemoRecordHeader(demo, &header))
    {
        int32_t value = 0;
        // An activation carries one bit and a minimise record eight. Reading the wrong width would
        // shift the records that follow.
        const int32_t bits = header.mCommand == DemoLongCommand::Activate ? 1 : 8;
        if (header.mShort || !ReadDemoBits(demo, bits, false, &value))
            break;
        records.emplace_back(header.mCommand, value);
    }
    // Six script events leave four records: the expose and the move are not recorded.
    EXPECT_EQ(records, (std::vector<std::pair<int32_t, int32_t>>{{DemoLongCommand::Activate, 0},
                                                                 {DemoLongCommand::Activate, 1},
                                                                 {DemoLongCommand::Minimize, 1},
                                                                 {DemoLongCommand::Minimize, 0}}));

    ScriptedInput script;
    EXPECT_FALSE(script.Load("1 window shake", &error));
    EXPECT_EQ(error, "Input script line 1: unknown window event shake");
    EXPECT_FALSE(script.Load("1 window move 3", &error));
    EXPECT_EQ(error, "Input script line 1: expected x and y");
}
