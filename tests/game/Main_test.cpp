/*
 * Starts the built program in a child process with a chosen environment and checks how it ends
 * when no display is named. The child's stderr comes back through a pipe, is read to its end, and
 * is returned with the exit code for the test to judge. The program's path is relative, so the
 * tests must run from the folder that holds it.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The birds program as a user starts it.
namespace
{

struct Outcome
{
    int mExitCode = -1;
    std::string mErrors;
};

// Runs the built program with only the given environment; what it wrote to
// stderr and its exit code.
Outcome RunBirds(const std::vector<std::string>& environment)
{
    Outcome outcome;
    int errors[2];
    if (pipe(errors) != 0)
        return outcome;
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(errors[1], 2);
        close(errors[0]);
        close(errors[1]);
        std::vector<char*> envp;
        for (const std::string& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        char program[] = "./birds";
        char* argv[] = {program, nullptr};
        execve(program, argv, envp.data());
        // Reached only when execve fails; the test reads 127 as a program that was not built.
        _exit(127);
    }
    // While the parent held this write end open, the read loop would never see the end of the
    // pipe.
    close(errors[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(errors[0], buffer, sizeof(buffer))) > 0)
        outcome.mErrors.append(buffer, static_cast<size_t>(got));
    close(errors[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(Main, WithoutADisplayItSaysSoInOneLineAndEndsWithCode1)
{
    TempFolder home;
    const Outcome outcome = RunBirds({"HOME=" + home.Path(), "PATH=/usr/bin:/bin"});
    ASSERT_NE(outcome.mExitCode, 127) << "the program was not built next to the tests";
    EXPECT_EQ(outcome.mExitCode, 1);
    EXPECT_EQ(outcome.mErrors.rfind("birds: no display", 0), 0u) << outcome.mErrors;
    EXPECT_NE(outcome.mErrors.find("VELA_HEADLESS=1"), std::string::npos);
    // The first newline must be the last character, which proves a single, finished line.
    EXPECT_EQ(outcome.mErrors.find('\n'), outcome.mErrors.size() - 1) << outcome.mErrors;
}

} // namespace
