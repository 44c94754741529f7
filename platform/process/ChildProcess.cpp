/*
 * Starts a program with posix_spawn and blocks until it has ended, turning its wait status into
 * one exit code.
 */
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool PlatformRunProgram(const std::string& path, const std::vector<std::string>& arguments,
                        int32_t* exitCode)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // The path is used as given, with no search through PATH.
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    pid_t waited;
    // A signal handled in this process can interrupt the wait, which is then taken up again.
    do
        waited = waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return false;
    // A child that exits with 3 gives 3; one killed by signal 9 gives 137.
    if (exitCode != nullptr)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}
