/*
 * Measures elapsed milliseconds as the difference between two performance counter readings, taken
 * by Start and by CalcDuration.
 */
#include "framework/debug/PerfTimer.h"

#include "platform/time/Clock.h"

namespace Vela
{

void PerfTimer::Start()
{
    mRunning = true;
    LARGE_INTEGER count = {0};
    QueryPerformanceCounter(&count);
    mStart = count.QuadPart;
}

void PerfTimer::Stop()
{
    // A second Stop must not stretch the duration already kept.
    if (!mRunning)
        return;
    CalcDuration();
    mRunning = false;
}

double PerfTimer::GetDuration()
{
    if (mRunning)
        CalcDuration();
    return mDuration;
}

void PerfTimer::CalcDuration()
{
    LARGE_INTEGER now = {0};
    LARGE_INTEGER frequency = {0};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    if (frequency.QuadPart <= 0)
        return;
    // 25000 counts at a frequency of 10000000 give 25000000 / 10000000 = 2.5 ms.
    mDuration = static_cast<double>((now.QuadPart - mStart) * 1000) /
                static_cast<double>(frequency.QuadPart);
}

} // namespace Vela
