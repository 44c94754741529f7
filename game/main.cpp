#include "framework/debug/CrashCatcher.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameIcon.h"
#include "platform/process/CommandLine.h"
#include "platform/process/CurrentDirectory.h"
#include "platform/process/Process.h"
#include "platform/window/DisplayCheck.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Installed while the program's globals are built, before the application exists.
Vela::CrashCatcher gCrashCatcher;

// The game's data lies beside the program, and the application reads its descriptor as it
// is made, before its Init would move there: the program starts in its own folder.
void EnterProgramFolder()
{
    char path[4096] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    const std::string program = path;
    const size_t slash = program.find_last_of("\\/");
    if (slash != std::string::npos)
        SetCurrentDirectoryA(program.substr(0, slash).c_str());
}

// "-level=MODE,MAP,STAGE,LEVEL": mode 0 adventure, 1 arcade, 2 action; map 0..4, stage
// 1..5, level 1..10.
bool ParseLevel(const char* value, int (&place)[4])
{
    int end = 0;
    return std::sscanf(value, "%d,%d,%d,%d%n", &place[0], &place[1], &place[2], &place[3], &end) ==
               4 &&
           value[end] == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    // The crash report's windows run in a process of their own.
    const size_t windowOption = std::strlen(Vela::CrashCatcher::kWindowOption);
    if (argc == 2 && std::strncmp(argv[1], Vela::CrashCatcher::kWindowOption, windowOption) == 0)
        return Vela::CrashCatcher::RunWindowProcess(argv[1] + windowOption);

    PlatformSetCommandLine(argc, argv);
    bool reportStartupTime = false;
    int level[4] = {-1, 0, 1, 1};
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: birds [-play] [-record] [-playnum=N] [-recnum=N] "
                        "[-demofile=NAME] [-crash] [-screensaver] [-startuptime]\n"
                        "       [-inputscript=FILE] [-datafile=FILE] [-statefile=FILE]\n"
                        "       [-level=MODE,MAP,STAGE,LEVEL]\n");
            return 0;
        }
        if (std::strncmp(argv[i], "-level=", 7) == 0 && !ParseLevel(argv[i] + 7, level))
        {
            std::fprintf(stderr, "birds: -level wants MODE,MAP,STAGE,LEVEL\n");
            return 2;
        }
        if (std::strcmp(argv[i], "-startuptime") == 0)
            reportStartupTime = true;
    }
    // Without a display the game would run unseen: say so and stop.
    const std::string missing = Platform::CheckDisplay("birds");
    if (!missing.empty())
    {
        std::fputs(missing.c_str(), stderr);
        return 1;
    }
    EnterProgramFolder();
    // The program's icons, as a resource section would hold them.
    Vela::RegisterGameIcons();
    int exitCode = 0;
    {
        Vela::GameApp app;
        app.mReportStartupTime = reportStartupTime;
        if (level[0] >= 0)
            app.RequestDirectLevel(level[0], level[1], level[2], level[3]);
        app.Init();
        app.Run();
        exitCode = app.mExitCode;
    }
    return exitCode;
}
