#pragma once

#include "framework/app/CriticalSection.h"

#include <cstdint>
#include <map>
#include <string>

namespace Vela
{

// One allocation still live: its size and the source line that made it.
struct LeakRecord
{
    int32_t mSize = 0;
    // Cut to a path's length.
    std::string mFile;
    int32_t mLine = 0;
};

// The table of live allocations and the report of those left at exit, to
// "mem_leaks.txt" in the working folder and to the debugger output. Nothing
// records into it unless a developer adds calls for the allocations under
// suspicion; it replaces no allocator, so the sanitizers' own leak checking
// keeps working beside it. The report at exit is off until asked for.
class LeakTracker
{
public:
    LeakTracker();
    // Writes the report when it was asked for at exit, then frees the table.
    ~LeakTracker();
    LeakTracker(const LeakTracker&) = delete;
    LeakTracker& operator=(const LeakTracker&) = delete;

    // The process's tracker, made among the global objects; null before they
    // are built and after they are destroyed.
    static LeakTracker* Get();

    // A second record at the same address replaces the first.
    void AddTrack(const void* address, int32_t size, const char* file, int32_t line);
    void RemoveTrack(const void* address);
    int32_t GetRecordCount();

    // Records in ascending address order, then the total. Nothing at all when
    // the file cannot be opened or the tracker is not active.
    void WriteLeakReport();

    void SetReportAtExit(bool on) { mReportAtExit = on; }
    bool GetReportAtExit() const { return mReportAtExit; }

private:
    CriticalSection mLock;
    // By address: the report lists the records in address order.
    std::map<uintptr_t, LeakRecord> mTable;
    bool mActive = false;
    bool mReportAtExit = false;
};

// The process tracker's report, now; nothing outside its lifetime.
void WriteLeakReport();

} // namespace Vela
