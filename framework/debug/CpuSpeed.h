#pragma once

#include <cstdint>

namespace Vela
{

// The processor's time-stamp counter.
uint64_t ReadTimeStampCounter();

// Time-stamp-counter ticks per second, measured over a hundredth of a second
// against the performance counter; 0 without a performance counter.
int64_t MeasureCpuSpeed();

// MeasureCpuSpeed once per process, then the cached value; at least 1.
int64_t GetCpuSpeed();

// Tests only: forget the cached speed.
void ResetCpuSpeedForTests();

} // namespace Vela
