/*
 * Measures how fast the time-stamp counter runs by spinning for a hundredth of a second on the
 * performance counter, and caches the result for the process.
 */
#include "framework/debug/CpuSpeed.h"

#include "platform/thread/Thread.h"
#include "platform/time/Clock.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Vela
{

namespace
{

int64_t gCpuSpeed = 0;

} // namespace

uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    // Without a cycle counter the steady clock's nanoseconds stand in for ticks.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
#endif
}

int64_t MeasureCpuSpeed()
{
    const int oldPriority = GetThreadPriority(GetCurrentThread());
    // Raised so that other threads are less likely to interrupt the measurement; both ways out
    // restore the old priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    LARGE_INTEGER frequency = {0};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
    {
        SetThreadPriority(GetCurrentThread(), oldPriority);
        return 0;
    }
    LARGE_INTEGER count = {0};
    QueryPerformanceCounter(&count);
    // At a frequency of 10,000,000 the loop runs for 100,000 counts. If the time-stamp counter
    // gains 30,000,000 ticks meanwhile, the result is 3,000,000,000 per second.
    const int64_t end = count.QuadPart + frequency.QuadPart / 100;
    const uint64_t startTicks = ReadTimeStampCounter();
    do
    {
        QueryPerformanceCounter(&count);
    } while (count.QuadPart < end);
    const uint64_t ticks = ReadTimeStampCounter() - startTicks;
    SetThreadPriority(GetCurrentThread(), oldPriority);
    return static_cast<int64_t>(ticks) * 100;
}

int64_t GetCpuSpeed()
{
    if (gCpuSpeed > 0)
        return gCpuSpeed;
    gCpuSpeed = MeasureCpuSpeed();
    // A failed measurement is stored as 1, so callers can divide by the speed and the measurement
    // is not repeated.
    if (gCpuSpeed <= 0)
        gCpuSpeed = 1;
    return gCpuSpeed;
}

void ResetCpuSpeedForTests()
{
    // Zero counts as not measured, so the next GetCpuSpeed measures again.
    gCpuSpeed = 0;
}

} // namespace Vela
