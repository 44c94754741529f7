#pragma once

#include <cstdint>

namespace Vela
{

// A stopwatch on the performance counter, read in milliseconds.
class PerfTimer
{
public:
    // The counter's value at the last start.
    int64_t mStart = 0;
    // Milliseconds from the start to the last computation.
    double mDuration = 0.0;
    bool mRunning = false;

    // Starting a running timer restarts it.
    void Start();
    void Stop();
    // Recomputed while running; a stopped timer keeps its last duration.
    double GetDuration();

private:
    void CalcDuration();
};

} // namespace Vela
