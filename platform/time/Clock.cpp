/*
 * Supplies the tick counts, the sleep and the high-resolution counter from the steady clock, which
 * never runs backwards. The tick counts and Sleep switch together to the fake clock when it is on,
 * so a program's waits and its time readings agree.
 */
#include "platform/time/Clock.h"

#include "platform/time/FakeClock.h"

#include <chrono>
#include <thread>

namespace
{
DWORD MonotonicMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, which makes the count wrap.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

DWORD Milliseconds()
{
    return PlatformFakeClockInUse() ? PlatformFakeTime() : MonotonicMilliseconds();
}
} // namespace

DWORD GetTickCount()
{
    return Milliseconds();
}

DWORD timeGetTime()
{
    return Milliseconds();
}

MMRESULT timeBeginPeriod(UINT)
{
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT)
{
    return TIMERR_NOERROR;
}

void Sleep(DWORD milliseconds)
{
    if (PlatformFakeClockInUse())
    {
        PlatformAdvanceFakeTime(milliseconds);
        // Lets other threads run, since loops that sleep would otherwise spin here.
        std::this_thread::yield();
        return;
    }
    if (milliseconds == 0)
    {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    // Real time even while the fake clock is on.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    // Counts are in nanoseconds, hence 10^9 per second.
    frequency->QuadPart = 1000000000;
    return TRUE;
}
