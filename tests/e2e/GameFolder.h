#pragma once

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStorage.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// What the end-to-end tests share: a copy of the game in a folder of the test's own, with
// the build's data, and runs of the program in it.
namespace Vela::EndToEnd
{

namespace fs = std::filesystem;

// Runs the program with the arguments and this process's environment, its error output
// into the file (and its output into the other, when named); the exit code, or -1 when it
// did not exit (a signal ended it).
inline int RunBirds(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& errorFile, const std::string& outputFile = "")
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file under the folder with its bytes, the programs left out; links are not
// followed.
inline std::map<std::string, std::string> Snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const fs::path name = entry.path().filename();
        if (entry.is_regular_file() && !entry.is_symlink() && name != "birds" &&
            name != "birds_soak")
            files[entry.path().string()] = ReadFile(entry.path().string());
    }
    return files;
}

// Puts the folder's files back as the snapshot holds them.
inline void Restore(const std::string& folder, const std::map<std::string, std::string>& snapshot)
{
    for (const auto& [path, bytes] : Snapshot(folder))
    {
        if (snapshot.count(path) == 0)
            fs::remove(path);
    }
    for (const auto& [path, bytes] : snapshot)
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Makes each folder on the way from the folder along the relative path a real one whose
// entries link to those of the folder it linked to, so that a file in it can be replaced
// without touching what the link led to.
inline void UnfoldLinks(const fs::path& folder, const fs::path& relative)
{
    fs::path at = folder;
    for (const fs::path& part : relative)
    {
        at /= part;
        if (!fs::is_symlink(at) || !fs::is_directory(at))
            continue;
        const fs::path target = fs::read_symlink(at);
        fs::remove(at);
        fs::create_directory(at);
        for (const auto& entry : fs::directory_iterator(target))
            fs::create_symlink(entry.path(), at / entry.path().filename());
    }
}

// Unfolds the folder and every folder below it: each file in it can be replaced.
inline void UnfoldTree(const fs::path& folder, const fs::path& relative)
{
    UnfoldLinks(folder, relative);
    for (const auto& entry : fs::directory_iterator(folder / relative))
    {
        if (entry.is_symlink() && entry.is_directory())
            UnfoldTree(folder, relative / entry.path().filename());
    }
}

// The program runs headless whatever display this machine has, with its settings store and
// instance lock in the folder.
inline void UseHeadlessRuns(const TempFolder& folder)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("VELA_HEADLESS", "1", 1);
    // Every put of a kept picture's written rows is checked against the whole picture.
    setenv("VELA_CHECK_PUTS", "1", 1);
    setenv("XDG_CONFIG_HOME", folder.Path("config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    folder.MakeFolder("config");
    PlatformRegistryReload();
}

// A program of the build folder into the game copy of the name, linked where it can be.
inline void AddBuildProgram(const TempFolder& folder, const std::string& name,
                            const std::string& program)
{
    const fs::path built = fs::current_path() / program;
    std::error_code linked;
    fs::create_hard_link(built, folder.Path(name + "/" + program), linked);
    if (linked)
        fs::copy_file(built, folder.Path(name + "/" + program));
}

// The game starts in its own folder and keeps its players there: a copy of it under the
// name in the folder, the program with the build's data, stays out of the build folder.
inline void MakeGameCopy(const TempFolder& folder, const std::string& name)
{
    const fs::path build = fs::current_path();
    folder.MakeFolder(name + "/save");
    AddBuildProgram(folder, name, "birds");
    fs::create_directory_symlink(build / "data", folder.Path(name + "/data"));
    fs::copy_file(build / "play.url", folder.Path(name + "/play.url"));
}

} // namespace Vela::EndToEnd
