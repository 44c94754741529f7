// birds_soak: the game plays itself at random, headless, in a fresh copy of the game, with
// its invariants checked after every update and a demo recorded that `birds -play
// -invariants` replays to the same update.
//
// usage: birds_soak -seed=S [-focus=F] [-updates=N] [-level=MODE,MAP,STAGE,LEVEL]
//                   [-folder=DIR] [-demofile=FILE] [option of birds...]
//   -seed     the soak player's seed
//   -focus    adventure, arcade, action (that mode's levels), menus, all (the default)
//   -updates  the run's length after loading, 100 to a second of game time (default 60000)
//   -level    the run starts in that level, as `birds -level` does
//   -folder   where the game's copy is made: a new or empty folder, kept afterwards;
//             by default a temporary folder, removed after a run that ended well
//   -demofile the demo (default: soak.dmo in the folder)
// Any other option goes to the game (e.g. -speed=64, -statefile=FILE). A broken invariant
// ends the run with exit code 3; the report ("soak ..." lines) goes to stdout.

#include "framework/debug/CrashCatcher.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameIcon.h"
#include "platform/process/CommandLine.h"
#include "platform/process/CurrentDirectory.h"
#include "platform/process/Process.h"
#include "platform/registry/RegistryStorage.h"
#include "tools/soak/SoakFolder.h"
#include "tools/soak/SoakPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

Vela::CrashCatcher gCrashCatcher;

// The game, kept in the folder the soak made instead of the program's own.
class SoakGameApp : public Vela::GameApp
{
public:
    bool ChangeDirHook(const std::string& /*folder*/) override { return true; }
};

struct Options
{
    bool mSeeded = false;
    uint32_t mSeed = 0;
    Vela::SoakPlayer::Focus mFocus = Vela::SoakPlayer::kFocusAll;
    int32_t mUpdates = 60000;
    int mLevel[4] = {-1, 0, 1, 1};
    std::string mFolder;
    std::string mDemo;
    // For the game, its paths made absolute: the game runs in the folder.
    std::vector<std::string> mGameOptions;
};

bool StartsWith(const char* text, const char* prefix, const char** rest)
{
    const size_t length = std::strlen(prefix);
    if (std::strncmp(text, prefix, length) != 0)
        return false;
    *rest = text + length;
    return true;
}

std::string Absolute(const std::string& path)
{
    return path.empty() ? path : fs::absolute(path).string();
}

// False, with the problem, for an option that does not read.
bool ParseOptions(int argc, char** argv, Options* options, std::string* problem)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* value = nullptr;
        char* end = nullptr;
        if (StartsWith(argv[i], "-seed=", &value))
        {
            options->mSeed = static_cast<uint32_t>(std::strtoul(value, &end, 10));
            options->mSeeded = *value != '\0' && *end == '\0';
            if (!options->mSeeded)
                *problem = "-seed wants a number";
        }
        else if (StartsWith(argv[i], "-focus=", &value))
        {
            if (!Vela::SoakPlayer::ParseFocus(value, &options->mFocus))
                *problem = std::string("unknown -focus ") + value;
        }
        else if (StartsWith(argv[i], "-updates=", &value))
        {
            const long updates = std::strtol(value, &end, 10);
            if (*value == '\0' || *end != '\0' || updates < 1 || updates > 1000000000)
                *problem = "-updates wants a number from 1";
            options->mUpdates = static_cast<int32_t>(updates);
        }
        else if (StartsWith(argv[i], "-level=", &value))
        {
            int* place = options->mLevel;
            int used = 0;
            if (std::sscanf(value, "%d,%d,%d,%d%n", &place[0], &place[1], &place[2], &place[3],
                            &used) != 4 ||
                value[used] != '\0')
                *problem = "-level wants MODE,MAP,STAGE,LEVEL";
        }
        else if (StartsWith(argv[i], "-folder=", &value))
        {
            options->mFolder = Absolute(value);
        }
        else if (StartsWith(argv[i], "-demofile=", &value))
        {
            options->mDemo = Absolute(value);
        }
        else if (StartsWith(argv[i], "-statefile=", &value) ||
                 StartsWith(argv[i], "-inputscript=", &value) ||
                 StartsWith(argv[i], "-datafile=", &value))
        {
            const std::string name(argv[i], static_cast<size_t>(value - argv[i]));
            options->mGameOptions.push_back(name + Absolute(value));
        }
        else if (std::strcmp(argv[i], "-play") == 0 || std::strncmp(argv[i], "-playnum", 8) == 0)
        {
            *problem = "a soak plays, it replays nothing: use birds -play";
        }
        else
        {
            options->mGameOptions.push_back(argv[i]);
        }
        if (!problem->empty())
            return false;
    }
    if (!options->mSeeded)
        *problem = "-seed is needed";
    return problem->empty();
}

// The folder of the running program.
std::string ProgramFolder()
{
    char path[4096] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    return fs::path(path).parent_path().string();
}

} // namespace

int main(int argc, char** argv)
{
    // The crash report's windows run in a process of their own.
    const size_t windowOption = std::strlen(Vela::CrashCatcher::kWindowOption);
    if (argc == 2 && std::strncmp(argv[1], Vela::CrashCatcher::kWindowOption, windowOption) == 0)
        return Vela::CrashCatcher::RunWindowProcess(argv[1] + windowOption);

    Options options;
    std::string problem;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        problem = "usage";
    if (!problem.empty() || !ParseOptions(argc, argv, &options, &problem))
    {
        std::fprintf(stderr,
                     "birds_soak: %s\n"
                     "usage: birds_soak -seed=S [-focus=adventure|arcade|action|menus|all] "
                     "[-updates=N]\n"
                     "       [-level=MODE,MAP,STAGE,LEVEL] [-folder=DIR] [-demofile=FILE] "
                     "[option of birds...]\n",
                     problem.c_str());
        return 2;
    }

    const bool temporary = options.mFolder.empty();
    std::string error;
    std::string folder = temporary ? Vela::SoakFolder::MakeTemporary(&error) : options.mFolder;
    if (folder.empty() || !Vela::SoakFolder::Make(ProgramFolder(), folder, &error))
    {
        std::fprintf(stderr, "birds_soak: %s\n", error.c_str());
        return 2;
    }
    const std::string demo =
        options.mDemo.empty() ? (fs::path(folder) / "soak.dmo").string() : options.mDemo;
    std::fprintf(stderr, "birds_soak: seed %u, focus %s, in %s; demo %s\n", options.mSeed,
                 Vela::SoakPlayer::FocusName(options.mFocus), folder.c_str(), demo.c_str());

    // Nothing is shown or heard, and nothing of the player's settings is read or written.
    setenv("VELA_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Vela::SoakFolder::KeepSettingsIn(folder);
    PlatformRegistryReload();
    SetCurrentDirectoryA(folder.c_str());

    // The game's options, then the checks and the demo every soak has.
    std::vector<std::string> arguments = {argv[0]};
    arguments.insert(arguments.end(), options.mGameOptions.begin(), options.mGameOptions.end());
    arguments.insert(arguments.end(), {"-invariants", "-record", "-demofile=" + demo});
    std::vector<char*> gameArgv;
    for (std::string& argument : arguments)
        gameArgv.push_back(argument.data());
    PlatformSetCommandLine(static_cast<int>(gameArgv.size()), gameArgv.data());

    Vela::RegisterGameIcons();
    Vela::SoakPlayer player(options.mSeed, options.mFocus, options.mUpdates);
    int exitCode = 0;
    {
        SoakGameApp app;
        app.mUpdateObserver = &player;
        if (options.mLevel[0] >= 0)
            app.RequestDirectLevel(options.mLevel[0], options.mLevel[1], options.mLevel[2],
                                   options.mLevel[3]);
        app.Init();
        app.Run();
        exitCode = app.mExitCode;
    }
    if (temporary && exitCode == 0)
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return exitCode;
}
