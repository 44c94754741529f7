/*
 * Runs the program as a cycle of small steps held in mUpdateAppState: 0 hands on input, 1 performs
 * an update or decides to draw, 2 finishes the update, and 3 ends the cycle. MainLoop repeats
 * StepUntilUpdate, ProcessStep performs one step, and TimedUpdate compares the accumulated time
 * with the frame length to choose between updating, drawing and sleeping. Demo playback passes
 * through the same steps but can fast-forward without waiting.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/DemoStream.h"
#include "framework/debug/Profiler.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

namespace
{

// The catch-up limit: a longer stall is forgotten.
constexpr double kMaxAccumulatedTime = 200.0;
// Whatever else happens, the display is presented at least this often.
constexpr DWORD kPresentInterval = 1000;
// How often the redraw looks whether the user went idle.
constexpr DWORD kIdleCheckInterval = 1000;
constexpr int32_t kMaxThrottleSleep = 250;

} // namespace

void VelaAppBase::MainLoop()
{
    while (!mShutdown)
    {
        // mExitToTop makes ProcessStep return false and so ends StepUntilUpdate; it is cleared
        // here so that the next round can run.
        mExitToTop = false;
        StepUntilUpdate();
    }
}

bool VelaAppBase::StepUntilUpdate()
{
    for (;;)
    {
        bool updated = false;
        if (!ProcessStep(&updated))
            return false;
        if (updated)
            return true;
    }
}

bool VelaAppBase::ProcessStep(bool* updated)
{
    if (updated)
        *updated = false;
    if (mExitToTop)
        return false;
    if (mUpdateAppState == 3)
        mUpdateAppState = 0;
    ++mLoopDepth;

    if (mUpdateAppState == 0)
    {
        DispatchWindowMessages();
        ReplayDemoEvents();
        // One message per step: the state stays 0 while more are waiting, so updates start with an
        // empty queue.
        if (!ProcessDeferredMessages(true))
            mUpdateAppState = 1;
        --mLoopDepth;
        return true;
    }

    // Mode 0 runs in real time and mode 2 waits. Another value performs a single step and falls
    // back to 2.
    switch (mStepMode)
    {
        case 0:
        {
            const int32_t before = mUpdateCount;
            TimedUpdate(true);
            if (updated)
                *updated = mUpdateCount != before;
            break;
        }
        case 2:
            Sleep(static_cast<DWORD>(mUpdateStep));
            --mLoopDepth;
            // Ending the cycle lets the next step fetch messages, so a key can still ask for
            // another step.
            mUpdateAppState = 3;
            return true;
        default:
            // Exactly one update and one frame per step request.
            mStepMode = 2;
            UpdateApp();
            UpdateAppF(1.0);
            Redraw();
            break;
    }
    --mLoopDepth;
    return true;
}

// Returns false only if it would have to sleep and allowSleep forbids it, which tells the caller
// that there is time to spare.
bool VelaAppBase::TimedUpdate(bool allowSleep)
{
    if (mShutdownRequested)
        Shutdown();

    // A multiplier of 2 halves the frame length: a step of 10 ms becomes 5 ms.
    const double frameLength = mUpdateStep / mUpdateMultiplier;

    if (mPlayingDemoBuffer)
    {
        if (mUpdateCount < mFastForwardToUpdateNum || mFastForwardToEnd)
        {
            if (!mMuteOnFastForward && !mFastForwardStep)
            {
                mMuteOnFastForward = true;
                Mute(true);
            }
            if (!mFastForwardRedrawTaken)
            {
                mFastForwardRedrawTaken = true;
                mLastFastForwardRedrawTick = GetTickCount();
            }
            do
            {
                // Clearing the clock on each pass prevents a burst of catch-up updates once
                // fast-forwarding ends.
                ResetUpdateTiming();
                ReplayDemoEvents();
                const int32_t before = mUpdateCount;
                if (UpdateApp())
                {
                    ProcessDeferredDeletes();
                    UpdateAppF(1.0);
                    ProcessDeferredDeletes();
                }
                // No update took place, for instance because the demo waits for loading to end, so
                // control goes back instead of spinning here.
                if (mUpdateCount == before)
                    return true;
                // The picture is refreshed about once a second, or after each update when stepping
                // singly.
                if (GetTickCount() - mLastFastForwardRedrawTick >= 1000 || mFastForwardStep)
                {
                    mFastForwardStep = false;
                    mLastFastForwardRedrawTick = GetTickCount();
                    Redraw();
                    return true;
                }
            } while (mUpdateCount < mFastForwardToUpdateNum || mFastForwardToEnd);
        }
        else if (mMuteOnFastForward)
        {
            mMuteOnFastForward = false;
            // Sounds begun during the silent stretch are stopped first, or they would be heard on
            // unmuting.
            if (mSoundManager)
                mSoundManager->StopAllSounds();
            Unmute(true);
        }
    }

    if (mPlaybackPaused || !(mUpdateMultiplier > 0.0))
    {
        // The cycle ends, so that the next step hands on input again: a key
        // must still be able to lift the pause.
        mUpdateAppState = 3;
        ProcessDeferredDeletes();
        return true;
    }

    const DWORD now = timeGetTime();
    AccumulateElapsedTime();
    int32_t slept = 0;

    bool drawStep = false;
    switch (mUpdateAppState)
    {
        case 1:
            ++mUpdatesWithoutDraw;
            // Before loading completed no draw is forced.
            if (mUpdatesWithoutDraw >= std::ceil(mUpdateMultiplier * 10.0) && mLoadingCompleted)
            {
                drawStep = true;
            }
            else if (frameLength > mUpdateTimeAccumulated)
            {
                drawStep = true;
            }
            else
            {
                // If UpdateApp refuses, the state stays 1 and no frame time is used up.
                if (UpdateApp())
                    mUpdateAppState = 2;
                mHasPendingDraw = true;
            }
            break;
        case 2:
            mUpdateAppState = 3;
            ProcessDeferredDeletes();
            UpdateAppF(1.0);
            ProcessDeferredDeletes();
            // Subtracts one frame and keeps the rest: with 25 ms accumulated and 10 ms frames, two
            // updates run and 5 ms remain.
            mUpdateTimeAccumulated -= frameLength;
            break;
        default:
            drawStep = true;
            break;
    }

    if (drawStep)
    {
        mUpdateAppState = 3;
        mUpdatesWithoutDraw = 0;
        if (mHasPendingDraw)
        {
            Redraw();
        }
        else
        {
            // With 10 ms frames and 3.4 ms accumulated this is 6 ms; the fraction is dropped so
            // that the sleep does not overshoot.
            const int32_t toSleep = static_cast<int32_t>(frameLength - mUpdateTimeAccumulated);
            if (toSleep >= 1)
            {
                if (!allowSleep)
                    return false;
                ++mSleepCount;
                Sleep(static_cast<DWORD>(toSleep));
                slept = toSleep;
            }
        }
    }

    // While loading, the loading thread gets about twice the time this thread worked.
    if (mLoadingThrottle)
    {
        // Time already slept counts towards the pause: 20 ms of work after no sleep gives 40 ms,
        // after 30 ms of sleep only 10 ms. The result is capped at 250 ms, and a negative one
        // means no pause.
        const int32_t worked = static_cast<int32_t>(timeGetTime() - now) - slept;
        const int32_t throttle = std::min(2 * worked - slept, kMaxThrottleSleep);
        if (throttle >= 0)
        {
            if (!allowSleep)
                return false;
            Sleep(static_cast<DWORD>(throttle));
        }
    }

    ProcessDeferredDeletes();
    return true;
}

// Returns false if no update was made, either because the program is suspended or because playback
// must wait. Otherwise mUpdateCount has grown by one.
bool VelaAppBase::UpdateApp()
{
    if (mIdleSuspended)
        return false;
    if (mPlayingDemoBuffer)
    {
        // The end of loading is handed over at the update the recording saw it,
        // and every record of the current update is replayed first.
        if (mLoadingThreadFinished && !mLoadingCompleted && mDemoLoadingComplete)
        {
            mLoadingCompleted = true;
            mLoadingCompletedUpdate = mUpdateCount;
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
            mLoadingThrottle = false;
            LoadingThreadCompleted();
        }
        // Playback holds still while its loading state differs from the recording's, or once it
        // has reached the update of mLastDemoUpdateCnt.
        if (mLoadingCompleted != mDemoLoadingComplete || mUpdateCount == mLastDemoUpdateCnt)
            return false;
    }
    else if (mLoadingThreadFinished && !mLoadingCompleted)
    {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        mLoadingCompleted = true;
        mLoadingCompletedUpdate = mUpdateCount;
        mLoadingThrottle = false;
        LoadingThreadCompleted();
        // This mark tells playback at which update loading must appear to end.
        if (mRecordingDemoBuffer)
            WriteDemoLongCommand(DemoLongCommand::LoadingCompleted);
    }
    UpdateFrame();
    if (mUpdateObserver)
        mUpdateObserver->AfterUpdate(*this);
    return true;
}

void VelaAppBase::UpdateFrame()
{
    // Counted first, so widgets and the input script see the new number. The count also advances
    // while minimized, although the widgets are not updated then.
    ++mUpdateCount;
    if (!mMinimized)
        mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->Update();
    PurgeSharedImages();
    FeedInputScript();
}

void VelaAppBase::UpdateAppF(double) {}

// Returns true only if a new frame was drawn and presented. Every exit clears mHasPendingDraw, so
// the loop can sleep instead of trying again at once.
bool VelaAppBase::Redraw()
{
    const ProfilerBlock block;
    if (mDisplayLost)
    {
        PresentFrame(nullptr);
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    if (mShowFPS)
    {
        if (mShowFPSMode == 0)
            DrawFpsOverlay();
        else
            DrawMousePosOverlay(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
        if (mPlayingDemoBuffer)
            DrawDemoTimeOverlay();
    }

    const DWORD start = timeGetTime();
    const DWORD now = start;
    if (now - mLastIdleCheck > kIdleCheckInterval)
    {
        mLastIdleCheck = now;
        CheckIdleSuspend(now);
    }
    if (mIdleSuspended)
    {
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    mDrawing = true;
    const bool drew = mWidgetManager->DrawScreen();
    mDrawing = false;

    // Skips presenting if nothing changed within the last second, or if it is too early for the
    // next frame. The signed difference keeps the second test correct across a wrap of the clock.
    if ((!drew && now - mLastDrawTick < kPresentInterval && !mCursorImageChanged) ||
        static_cast<int32_t>(now - mNextDrawTick) < 0)
    {
        mHasPendingDraw = false;
        mLastDrawWasEmpty = true;
        return false;
    }

    ++mDrawCount;
    mLastDrawWasEmpty = false;
    mDrawTime += static_cast<int32_t>(timeGetTime() - start);
    DrawOverlays();

    // A window is shown no more often than the display refreshes, as a full-screen flip is,
    // unless the display waits for the vertical blank itself: frames drawn faster are never
    // seen.
    if (mIsPhysWindowed && (mNoWindowedVSync || !mWaitForVSync))
    {
        // With a 16 ms period and 5 ms since the last frame, this sleeps 11 ms.
        const DWORD period = DisplayFramePeriod();
        const DWORD sincePresent = timeGetTime() - mLastDrawTick;
        if (sincePresent < period)
            Sleep(period - sincePresent);
    }

    mLastDrawTick = timeGetTime();
    PresentFrame(nullptr);
    AccumulateElapsedTime();
    const DWORD end = timeGetTime();
    mScreenBltTime = static_cast<int32_t>(end - mLastDrawTick);

    // While loading, at most about one frame per 50 ms is presented.
    if (mLoadingThreadStarted && !mLoadingThreadFinished)
    {
        // A frame that took 8 ms moves the next one 15 + 35 = 50 ms on, one that took 40 ms moves
        // it 75 ms on. If that moment has already passed, counting restarts from now.
        const DWORD next =
            mNextDrawTick +
            static_cast<DWORD>(std::max(static_cast<int32_t>(end - now), int32_t{15})) + 35;
        mNextDrawTick = static_cast<int32_t>(next - end) <= 0 ? end : next;
    }
    else
    {
        mNextDrawTick = end;
    }

    mHasPendingDraw = false;
    mCursorImageChanged = false;
    return true;
}

void VelaAppBase::ResetUpdateTiming()
{
    mUpdateTimeAccumulated = 0.0;
    mLastTime = timeGetTime();
}

void VelaAppBase::AccumulateElapsedTime()
{
    const DWORD now = timeGetTime();
    // A last time of 0 means there is no starting point yet, so the first call only sets one. The
    // sum is capped: 150 ms plus a gap of 100 ms gives 200, not 250.
    if (mLastTime != 0)
        mUpdateTimeAccumulated = std::min(
            mUpdateTimeAccumulated + static_cast<double>(now - mLastTime), kMaxAccumulatedTime);
    mLastTime = now;
}

} // namespace Vela
