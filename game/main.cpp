#include "platform/process/CommandLine.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    PlatformSetCommandLine(argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: birds [-play] [-record] [-playnum=N] [-recnum=N] "
                        "[-demofile=NAME] [-crash] [-screensaver]\n");
            return 0;
        }
    }
    return 0;
}
