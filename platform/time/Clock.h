#pragma once

#include "platform/Types.h"

// Millisecond clocks: DWORD counts that wrap at 2^32, so callers take unsigned differences.
DWORD GetTickCount();
DWORD timeGetTime();

typedef UINT MMRESULT;
constexpr MMRESULT TIMERR_NOERROR = 0;
// The clocks already have 1 ms resolution; these only succeed.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

void Sleep(DWORD milliseconds);

struct LARGE_INTEGER
{
    int64_t QuadPart;
};
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
