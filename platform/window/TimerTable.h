#pragma once

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Platform
{

// Window timers. A tick is made only when the queue is read and the timer is due, and never
// while an earlier tick of the same timer still waits in the queue.
class TimerTable
{
public:
    static TimerTable& Instance();

    // Returns the timer id (a new one for window-less timers), 0 on failure.
    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc, uint64_t now);
    bool Kill(HWND window, UINT_PTR id);
    void KillWindow(HWND window);

    // The ticks due at `now` whose previous tick is no longer queued; each is rescheduled.
    std::vector<MSG> TakeDue(uint64_t now, const std::function<bool(HWND, UINT_PTR)>& queued);
    // Milliseconds until the next timer is due, or -1 without timers.
    int64_t MillisecondsUntilNext(uint64_t now) const;
    void Clear();

private:
    struct Timer
    {
        HWND window;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC proc;
        uint64_t due;
    };

    mutable std::mutex mMutex;
    std::vector<Timer> mTimers;
    UINT_PTR mNextThreadTimer = 1;
};

} // namespace Platform
