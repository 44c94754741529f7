/*
 * Writes error messages with the time of day and tick count to a log that starts afresh in each
 * run. Whichever of the two methods runs first sets mErrorLogBegun and discards the old log; later
 * messages are appended.
 */
#include "framework/app/VelaAppBase.h"

#include "platform/file/FileSystem.h"
#include "platform/file/StdioFile.h"
#include "platform/process/DebugOutput.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"

#include <cstdio>

namespace Vela
{

namespace
{

constexpr const char* kErrorLog = "ScrError.txt";

} // namespace

void VelaAppBase::BeginErrorLog()
{
    if (!mErrorLogBegun.exchange(true))
        DeleteFileA(kErrorLog);
}

void VelaAppBase::LogErrorToFile(const std::string& message)
{
    OutputDebugStringA((message + "\r\n").c_str());
    // The exchange returns the previous value, so a single caller sees false and opens with "w",
    // which empties the file.
    const bool first = !mErrorLogBegun.exchange(true);
    FILE* file = PlatformOpenFile(kErrorLog, first ? "w" : "a+");
    if (!file)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::fprintf(file, "%s %02d:%02d:%02d %u\n", message.c_str(), now.wHour, now.wMinute,
                 now.wSecond, static_cast<unsigned>(GetTickCount()));
    std::fclose(file);
}

} // namespace Vela
