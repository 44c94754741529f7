#pragma once

#include <cstdint>
#include <string>

namespace Vela
{

// One begin or end of a named section, stamped with the time-stamp counter.
// The name must outlive the profiler run: sections keep the pointer.
struct ProfilerEvent
{
    const char* mName = nullptr;
    uint64_t mStamp = 0;
    bool mBegin = false;
};

// The totals of one section name; ticks while running, milliseconds after Stop.
struct ProfilerSection
{
    // Stamp of the begin that opened the outermost nesting level.
    uint64_t mStartStamp = 0;
    uint64_t mTotalTicks = 0;
    double mTotalMs = 0.0;
    double mLongest = 0.0;
    // Begins minus ends seen so far.
    int32_t mOpenCount = 0;
    int32_t mCalls = 0;
};

// The one profiler of the process, started and stopped by a debug key. Events
// are only queued while it runs and are folded into sections at Stop; the time
// the folding takes is left out of the total.
namespace Profiler
{

bool IsRunning();
// Forgets the last results; with hold set it does not run yet.
void Start(bool hold = false);
void Stop();
// "Total Time: %.2f" and a line per section, in section order.
std::string GetResultsText();
// Queues one event while running (nothing otherwise).
void QueueEvent(const char* name, uint64_t stamp, bool begin);
// Folds the queued events into the sections.
void ProcessEvents();
void ProcessEvent(const ProfilerEvent& event);
// The nesting counter of the blocks the loop marks; nothing reads it.
void ChangeDepth(bool leaving);
void LeaveBlock();
int32_t GetDepth();
// The section of a name after Stop; null when none was seen.
const ProfilerSection* FindSection(const char* name);
double GetTotalTime();

} // namespace Profiler

// Marks a block of the loop for the profiler's depth: ChangeDepth on entry,
// LeaveBlock on every way out.
class ProfilerBlock
{
public:
    ProfilerBlock() { Profiler::ChangeDepth(false); }
    ~ProfilerBlock() { Profiler::LeaveBlock(); }
    ProfilerBlock(const ProfilerBlock&) = delete;
    ProfilerBlock& operator=(const ProfilerBlock&) = delete;
};

} // namespace Vela
