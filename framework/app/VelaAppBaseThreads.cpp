/*
 * Runs two background threads on the application object, one that keeps the drawn cursor on the
 * pointer and one that loads resources. The cursor thread loops until mShutdown is set and then
 * clears mCursorThreadRunning. The loading thread runs LoadingThreadProc once and then sets
 * mLoadingThreadFinished, which WaitForLoadingThread polls. Both starters set their flag before
 * the thread begins and correct the state if it cannot be created.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/app/StringUtils.h"
#include "framework/display/DDInterface.h"
#include "platform/process/DebugOutput.h"
#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"
#include "platform/window/WindowApi.h"

namespace Vela
{

namespace
{

constexpr DWORD kCursorThreadStep = 10;
constexpr DWORD kCursorIdleWait = 50;
constexpr DWORD kLoadingWaitStep = 20;

} // namespace

void VelaAppBase::StartCursorThread()
{
    if (mCursorThreadRunning)
        return;
    // Set before the thread exists: set afterwards, it could overwrite the false that a quickly
    // ending CursorLoop leaves.
    mCursorThreadRunning = true;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    // Shutdown waits for the flag, so a thread that never started must not leave it set.
    if (_beginthread(&VelaAppBase::CursorThreadProc, 0, this) == static_cast<uintptr_t>(-1))
        mCursorThreadRunning = false;
}

void VelaAppBase::CursorThreadProc(void* app)
{
    // COM is initialised per thread, so the main thread's call would not cover this one.
    CoInitialize(nullptr);
    static_cast<VelaAppBase*>(app)->CursorLoop();
}

void VelaAppBase::CursorLoop()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    POINT moved = {0, 0};
    while (!mShutdown)
    {
        if (!mDDInterface)
        {
            Sleep(kCursorThreadStep);
            continue;
        }
        // During demo playback the cursor follows the demo's last mouse position; otherwise the
        // real pointer replaces it below.
        POINT wanted = {mLastDemoMouseX, mLastDemoMouseY};
        POINT onScreen = {0, 0};
        const bool followsPointer = !mPlayingDemoBuffer;
        if (followsPointer)
        {
            // Both forms are kept: client coordinates to compare and draw, screen coordinates for
            // WaitForCursorMove.
            GetCursorPos(&onScreen);
            wanted = onScreen;
            ScreenToClient(mHWnd, &wanted);
        }
        // Before the first draw there is no drawn position, so the last one set by this loop is
        // compared instead.
        POINT compared = moved;
        if (mDrawCount > 0)
            compared = {mDDInterface->mCursorDrawnX, mDDInterface->mCursorDrawnY};
        const bool settled = wanted.x == compared.x && wanted.y == compared.y;
        // Nothing to do until the pointer moves: the thread sleeps till then, looking again
        // now and then for a window moved under it or the end.
        if (settled && followsPointer)
        {
            WaitForCursorMove(onScreen, kCursorIdleWait);
            continue;
        }
        if (!settled)
        {
            // Moved at once unless a present that draws it anyway is due soon.
            const DWORD sinceNextDraw = timeGetTime() - mNextDrawTick;
            // The subtraction is unsigned. With a 10 ms frame the limit is 15: a draw 3 ms overdue
            // gives 3 and is left to the present, one 20 ms overdue moves the cursor now, and one
            // still 7 ms ahead wraps to a huge value and also moves it now.
            if (sinceNextDraw > static_cast<DWORD>(mDDInterface->mMillisecondsPerFrame) + 5)
            {
                mDDInterface->SetCursorPos(wanted.x, wanted.y);
                moved = wanted;
            }
            else
            {
                mDDInterface->mCursorX = wanted.x;
                mDDInterface->mCursorY = wanted.y;
            }
        }
        Sleep(kCursorThreadStep);
    }
    mCursorThreadRunning = false;
}

void VelaAppBase::StartLoadingThread()
{
    if (mLoadingThreadStarted)
        return;
    mLoadingThrottle = true;
    // Raises the calling thread; the loading thread starts at normal priority and so yields to it.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    mLoadingThreadStarted = true;
    if (_beginthread(&VelaAppBase::LoadingThreadStart, 0, this) == static_cast<uintptr_t>(-1))
    {
        // Nothing was loaded, but the loop must not wait for it.
        mLoadingThreadFinished = true;
    }
}

void VelaAppBase::LoadingThreadStart(void* app)
{
    auto* self = static_cast<VelaAppBase*>(app);
    // Cleared so that the figure printed below covers the loading time only.
    if (self->mDDInterface)
        self->mDDInterface->mLongestPresentWait = 0;
    self->LoadingThreadProc();
    OutputDebugStringA(StrFormat("Resource Loading Time: %d\r\n",
                                 static_cast<int>(GetTickCount() - self->mStartTick))
                           .c_str());
    if (self->mDDInterface)
        OutputDebugStringA(StrFormat("Longest present wait while loading: %d us\r\n",
                                     self->mDDInterface->mLongestPresentWait.load())
                               .c_str());
    // Set last, so whoever sees it knows that LoadingThreadProc has returned.
    self->mLoadingThreadFinished = true;
}

// Returns at once if loading was never started.
void VelaAppBase::WaitForLoadingThread()
{
    while (mLoadingThreadStarted && !mLoadingThreadFinished)
        Sleep(kLoadingWaitStep);
}

} // namespace Vela
