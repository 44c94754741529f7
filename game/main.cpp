#include "game/shell/GameApp.h"
#include "game/shell/GameIcon.h"
#include "platform/process/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace
{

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
    PlatformSetCommandLine(argc, argv);
    bool reportStartupTime = false;
    int level[4] = {-1, 0, 1, 1};
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: birds [-play] [-record] [-playnum=N] [-recnum=N] "
                        "[-demofile=NAME] [-crash] [-screensaver] [-startuptime] "
                        "[-level=MODE,MAP,STAGE,LEVEL]\n");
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
    // The program's icons, as a resource section would hold them.
    Vela::RegisterGameIcons();
    {
        Vela::GameApp app;
        app.mReportStartupTime = reportStartupTime;
        if (level[0] >= 0)
            app.RequestDirectLevel(level[0], level[1], level[2], level[3]);
        app.Init();
        app.Run();
    }
    return 0;
}
