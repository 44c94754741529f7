#include "game/shell/GameApp.h"
#include "game/shell/GameIcon.h"
#include "platform/process/CommandLine.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    PlatformSetCommandLine(argc, argv);
    bool reportStartupTime = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: birds [-play] [-record] [-playnum=N] [-recnum=N] "
                        "[-demofile=NAME] [-crash] [-screensaver] [-startuptime]\n");
            return 0;
        }
        if (std::strcmp(argv[i], "-startuptime") == 0)
            reportStartupTime = true;
    }
    // The program's icons, as a resource section would hold them.
    Vela::RegisterGameIcons();
    {
        Vela::GameApp app;
        app.mReportStartupTime = reportStartupTime;
        app.Init();
        app.Run();
    }
    return 0;
}
