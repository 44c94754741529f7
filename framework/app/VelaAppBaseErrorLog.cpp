#include "framework/app/VelaAppBase.h"

#include "platform/file/StdioFile.h"
#include "platform/process/DebugOutput.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"

#include <atomic>
#include <cstdio>

namespace Vela
{

namespace
{

// The first line of a run starts the log afresh.
std::atomic<bool> gErrorLogStarted{false};

} // namespace

void VelaAppBase::LogErrorToFile(const std::string& message)
{
    OutputDebugStringA((message + "\r\n").c_str());
    const bool first = !gErrorLogStarted.exchange(true);
    FILE* file = PlatformOpenFile("ScrError.txt", first ? "w" : "a+");
    if (!file)
        return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::fprintf(file, "%s %02d:%02d:%02d %u\n", message.c_str(), now.wHour, now.wMinute,
                 now.wSecond, static_cast<unsigned>(GetTickCount()));
    std::fclose(file);
}

} // namespace Vela
