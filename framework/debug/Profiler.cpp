/*
 * Collects begin and end stamps of named sections during a run and turns them into call counts and
 * times. QueueEvent only appends to an array, which keeps the cost inside the measured code small;
 * ProcessEvents later folds the array into sections and adds its own ticks to the overhead. Stop
 * does the last folding and converts ticks to milliseconds, so the results are read after it. All
 * functions share the one ProfilerState, which has no lock.
 */
#include "framework/debug/Profiler.h"

#include "framework/debug/CpuSpeed.h"

#include <cstdio>
#include <map>
#include <strings.h>
#include <vector>

namespace Vela
{

namespace
{

// Section names compare by text without regard to letter case.
struct NameLess
{
    bool operator()(const char* a, const char* b) const { return strcasecmp(a, b) < 0; }
};

struct ProfilerState
{
    bool mRunning = false;
    uint64_t mStartStamp = 0;
    uint64_t mOverhead = 0;
    double mTotalTime = 0.0;
    std::vector<ProfilerEvent> mEvents;
    // How many entries of mEvents are in use; the vector's size is the room available and is kept
    // for the next run.
    size_t mEventCount = 0;
    std::map<const char*, ProfilerSection, NameLess> mSections;
    int32_t mDepth = 0;
};

ProfilerState& State()
{
    static ProfilerState state;
    return state;
}

} // namespace

bool Profiler::IsRunning()
{
    return State().mRunning;
}

void Profiler::Start(bool hold)
{
    ProfilerState& state = State();
    state.mSections.clear();
    state.mEventCount = 0;
    state.mOverhead = 0;
    if (!hold)
        state.mRunning = true;
    // Read last, so that clearing the old results is not counted in the run.
    state.mStartStamp = ReadTimeStampCounter();
}

void Profiler::Stop()
{
    ProfilerState& state = State();
    // Taken before anything else, so that the work of stopping stays outside the run.
    const uint64_t stopStamp = ReadTimeStampCounter();
    // The folding here comes after the stop stamp: only what was folded before it lies inside
    // the run. Taken off as well, it made a short run's total fall below zero.
    const uint64_t overhead = state.mOverhead;
    ProcessEvents();
    state.mRunning = false;
    // Ticks times 1000 over this value gives milliseconds: 3000000 ticks at a speed of 3000000000
    // make 1 ms.
    const double speed = static_cast<double>(GetCpuSpeed());
    state.mTotalTime =
        static_cast<double>(static_cast<int64_t>(stopStamp - overhead - state.mStartStamp)) *
        1000.0 / speed;
    for (auto& [name, section] : state.mSections)
    {
        section.mTotalMs = static_cast<double>(section.mTotalTicks) * 1000.0 / speed;
        // Held ticks until here; the same field now holds milliseconds.
        section.mLongest = section.mLongest * 1000.0 / speed;
    }
}

void Profiler::QueueEvent(const char* name, uint64_t stamp, bool begin)
{
    ProfilerState& state = State();
    if (!state.mRunning || name == nullptr)
        return;
    // The room grows from 1024 to 2048 entries and so on, doubling so that growth during a run
    // stays rare.
    if (state.mEventCount == state.mEvents.size())
        state.mEvents.resize(state.mEvents.empty() ? 1024 : state.mEvents.size() * 2);
    state.mEvents[state.mEventCount++] = ProfilerEvent{name, stamp, begin};
}

void Profiler::ProcessEvents()
{
    ProfilerState& state = State();
    const uint64_t start = ReadTimeStampCounter();
    for (size_t i = 0; i < state.mEventCount; ++i)
        ProcessEvent(state.mEvents[i]);
    // Events already folded must not be counted again by the next call.
    state.mEventCount = 0;
    state.mOverhead += ReadTimeStampCounter() - start;
}

void Profiler::ProcessEvent(const ProfilerEvent& event)
{
    ProfilerState& state = State();
    if (event.mName == nullptr)
        return;
    if (event.mBegin)
    {
        ProfilerSection& section = state.mSections[event.mName];
        ++section.mCalls;
        // Only the outermost begin sets the stamp. Begins at 100 and 150 with ends at 180 and 300
        // count as two calls but one span of 200 ticks, so nested time is not added twice.
        if (++section.mOpenCount == 1)
            section.mStartStamp = event.mStamp;
        return;
    }
    // Looked up with find, so an end whose name had no begin in this run creates no section.
    auto found = state.mSections.find(event.mName);
    if (found == state.mSections.end())
        return;
    ProfilerSection& section = found->second;
    if (--section.mOpenCount != 0)
        return;
    const uint64_t ticks = event.mStamp - section.mStartStamp;
    section.mTotalTicks += ticks;
    if (static_cast<double>(ticks) > section.mLongest)
        section.mLongest = static_cast<double>(ticks);
}

std::string Profiler::GetResultsText()
{
    const ProfilerState& state = State();
    char line[512];
    std::snprintf(line, sizeof(line), "Total Time: %.2f\n", state.mTotalTime);
    std::string text = line;
    for (const auto& [name, section] : state.mSections)
    {
        // Sections are created only by a begin, so mCalls is at least 1 in the average. snprintf
        // returns the length the whole text would have had, which is how a cut line is noticed.
        const int length = std::snprintf(
            line, sizeof(line), "%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name,
            section.mCalls, section.mTotalMs / state.mTotalTime * 100.0, section.mTotalMs,
            section.mTotalMs / section.mCalls, section.mLongest);
        // A line too long for the buffer is cut, and still ends the line.
        if (length >= static_cast<int>(sizeof(line)))
            line[sizeof(line) - 2] = '\n';
        text += line;
    }
    return text;
}

void Profiler::ChangeDepth(bool leaving)
{
    int32_t& depth = State().mDepth;
    if (!leaving)
        ++depth;
    else if (depth > 0)
        --depth;
}

void Profiler::LeaveBlock()
{
    ChangeDepth(true);
}

int32_t Profiler::GetDepth()
{
    return State().mDepth;
}

const ProfilerSection* Profiler::FindSection(const char* name)
{
    const auto& sections = State().mSections;
    // Letter case does not matter here, as the map is ordered by NameLess. The pointer returned is
    // good until the next Start clears the sections.
    auto found = sections.find(name);
    return found == sections.end() ? nullptr : &found->second;
}

double Profiler::GetTotalTime()
{
    // Milliseconds from the last Stop; Start does not reset them.
    return State().mTotalTime;
}

} // namespace Vela
