/*
 * Keeps a list of timers told apart by window and id, and turns the due ones into WM_TIMER
 * messages when asked. The caller passes the time in, so Set, TakeDue and MillisecondsUntilNext
 * must be given the same millisecond clock.
 */
#include "platform/window/TimerTable.h"

#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace Platform
{
namespace
{
constexpr UINT kMinimumElapse = 10;
constexpr UINT kMaximumElapse = 0x7FFFFFFF;
} // namespace

TimerTable& TimerTable::Instance()
{
    static TimerTable* instance = new TimerTable();
    return *instance;
}

UINT_PTR TimerTable::Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc, uint64_t now)
{
    std::lock_guard<std::mutex> lock(mMutex);
    elapse = std::clamp(elapse, kMinimumElapse, kMaximumElapse);
    // A window-less timer ignores the id it was given and takes a fresh one, so each such call
    // adds a timer.
    if (window == nullptr)
        id = mNextThreadTimer++;
    for (Timer& timer : mTimers)
    {
        // Setting a known pair again restarts it in place with the new period and callback.
        if (timer.window == window && timer.id == id)
        {
            timer.elapse = elapse;
            timer.proc = proc;
            timer.due = now + elapse;
            // A window timer may have id 0, so success is reported as 1 instead of the id.
            return window == nullptr ? id : 1;
        }
    }
    mTimers.push_back({window, id, elapse, proc, now + elapse});
    return window == nullptr ? id : 1;
}

bool TimerTable::Kill(HWND window, UINT_PTR id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found =
        std::find_if(mTimers.begin(), mTimers.end(),
                     [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    if (found == mTimers.end())
        return false;
    mTimers.erase(found);
    return true;
}

void TimerTable::KillWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTimers.erase(std::remove_if(mTimers.begin(), mTimers.end(),
                                 [&](const Timer& timer) { return timer.window == window; }),
                  mTimers.end());
}

std::vector<MSG> TimerTable::TakeDue(uint64_t now,
                                     const std::function<bool(HWND, UINT_PTR)>& queued)
{
    std::vector<MSG> ticks;
    std::lock_guard<std::mutex> lock(mMutex);
    for (Timer& timer : mTimers)
    {
        // The callback runs under the table's lock and must not call back into the table. A
        // skipped timer keeps its old due time.
        if (now < timer.due || queued(timer.window, timer.id))
            continue;
        MSG tick = {};
        tick.hwnd = timer.window;
        tick.message = WM_TIMER;
        tick.wParam = timer.id;
        tick.lParam = reinterpret_cast<LPARAM>(timer.proc);
        tick.time = static_cast<DWORD>(now);
        ticks.push_back(tick);
        // Counted from now, so a late read makes no burst: a 100 ms timer due at 1000 and read at
        // 1350 ticks once and is next due at 1450.
        timer.due = now + timer.elapse;
    }
    return ticks;
}

int64_t TimerTable::MillisecondsUntilNext(uint64_t now) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    int64_t best = -1;
    for (const Timer& timer : mTimers)
    {
        // An overdue timer waits 0; the unsigned difference would wrap.
        const int64_t wait = timer.due > now ? static_cast<int64_t>(timer.due - now) : 0;
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

void TimerTable::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mTimers.clear();
}

} // namespace Platform
