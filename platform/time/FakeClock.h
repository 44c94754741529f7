#pragma once

#include "platform/Types.h"

// For tests: while the fake clock is on, GetTickCount and timeGetTime read its time and
// Sleep advances it at once instead of sleeping, on every thread.
void PlatformUseFakeClock(bool on);
bool PlatformFakeClockInUse();
DWORD PlatformFakeTime();
void PlatformSetFakeTime(DWORD milliseconds);
void PlatformAdvanceFakeTime(DWORD milliseconds);
