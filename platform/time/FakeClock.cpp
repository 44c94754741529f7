/*
 * Keeps a switch and a settable millisecond count in two separate atomics, so that threads can
 * read and advance the time without a lock.
 */
#include "platform/time/FakeClock.h"

#include <atomic>

namespace
{
std::atomic<bool> fakeClockOn{false};
std::atomic<DWORD> fakeTime{0};
} // namespace

void PlatformUseFakeClock(bool on)
{
    // The stored time is left as it was.
    fakeClockOn = on;
}

bool PlatformFakeClockInUse()
{
    return fakeClockOn;
}

void PlatformSetFakeTime(DWORD milliseconds)
{
    fakeTime = milliseconds;
}

void PlatformAdvanceFakeTime(DWORD milliseconds)
{
    fakeTime += milliseconds; // wraps at 2^32 like the real counters
}

DWORD PlatformFakeTime()
{
    return fakeTime;
}
