#include "framework/debug/LeakTracker.h"

#include "framework/app/TimeText.h"
#include "platform/file/StdioFile.h"
#include "platform/process/DebugOutput.h"

#include <cstdio>

namespace Vela
{

namespace
{

constexpr const char* kReportFile = "mem_leaks.txt";
constexpr size_t kLineSize = 8192;

// Plain storage, valid before the global tracker is built and after it is
// gone, so that late callers find no tracker instead of a dead one.
bool gGlobalTrackerAlive = false;

struct GlobalTracker
{
    LeakTracker mTracker;
    GlobalTracker() { gGlobalTrackerAlive = true; }
    ~GlobalTracker() { gGlobalTrackerAlive = false; }
};

GlobalTracker gGlobalTracker;

} // namespace

LeakTracker::LeakTracker() : mActive(true) {}

LeakTracker::~LeakTracker()
{
    if (mReportAtExit)
        WriteLeakReport();
    mActive = false;
}

LeakTracker* LeakTracker::Get()
{
    return gGlobalTrackerAlive ? &gGlobalTracker.mTracker : nullptr;
}

void LeakTracker::AddTrack(const void* address, int32_t size, const char* file, int32_t line)
{
    LeakRecord record;
    record.mSize = size;
    record.mFile = file != nullptr ? file : "";
    if (record.mFile.size() >= MAX_PATH)
        record.mFile.resize(MAX_PATH - 1);
    record.mLine = line;
    CritSectGuard guard(mLock);
    mTable[reinterpret_cast<uintptr_t>(address)] = std::move(record);
}

void LeakTracker::RemoveTrack(const void* address)
{
    CritSectGuard guard(mLock);
    mTable.erase(reinterpret_cast<uintptr_t>(address));
}

int32_t LeakTracker::GetRecordCount()
{
    CritSectGuard guard(mLock);
    return static_cast<int32_t>(mTable.size());
}

void LeakTracker::WriteLeakReport()
{
    if (!mActive)
        return;
    CritSectGuard guard(mLock);
    FILE* file = PlatformOpenFile(kReportFile, "wt");
    if (file == nullptr)
        return;

    // Every line goes to the file and to the debugger output alike; a file
    // name is at most a path long, so a line always fits.
    char line[kLineSize];
    auto put = [&]
    {
        std::fputs(line, file);
        OutputDebugStringA(line);
    };

    std::snprintf(line, sizeof(line), "Memory Leak Report for %s\n\n", LocalTimeText().c_str());
    std::fputs(line, file);
    OutputDebugStringA("\n");
    OutputDebugStringA(line);

    int32_t total = 0;
    for (const auto& [address, record] : mTable)
    {
        std::snprintf(line, sizeof(line), "%s(%d) : Leak %d byte%s\n", record.mFile.c_str(),
                      record.mLine, record.mSize, record.mSize > 1 ? "s" : "");
        put();
        total = static_cast<int32_t>(static_cast<uint32_t>(total) +
                                     static_cast<uint32_t>(record.mSize));
    }
    std::snprintf(line, sizeof(line),
                  "-----------------------------------------------------------\n");
    put();
    std::snprintf(line, sizeof(line), "Total Unfreed: %d bytes\n\n", total);
    put();
    std::fclose(file);
}

void WriteLeakReport()
{
    if (LeakTracker* tracker = LeakTracker::Get())
        tracker->WriteLeakReport();
}

} // namespace Vela
