/*
 * Checks that a fault on a thread other than the main one still produces a crash report. A fault
 * ends its process, so each case runs in a forked child that installs the catcher, notes its main
 * thread's id and then fails on a worker thread. The parent waits, reads both files from the
 * shared folder and compares the signal and the report's text.
 */
#include "framework/debug/CrashCatcher.h"
#include "platform/exception/FaultFrames.h"
#include "platform/thread/Thread.h"
#include "tests/framework/debug/CrashTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Vela
{
namespace
{

// Volatile, so the compiler cannot assume the value and treat the recursion as endless.
volatile bool gNeverTrue = false;

__attribute__((noinline)) void WriteToFirstPage()
{
    // Address 16 lies in the lowest page, which is normally not mapped. Reading it from a volatile
    // keeps the compiler from seeing a constant bad address.
    volatile uintptr_t firstPage = 16;
    *reinterpret_cast<volatile int32_t*>(firstPage) = 1;
}

__attribute__((noinline)) int32_t Recurse(int32_t depth)
{
    volatile char room[512];
    room[0] = static_cast<char>(depth);
    if (gNeverTrue)
        return room[0];
    // The addition after the call keeps this from becoming a loop, which would never use up the
    // stack.
    return Recurse(depth + 1) + room[0];
}

__attribute__((noinline)) void ThrowUncaught()
{
    throw std::runtime_error("nobody catches this");
}

struct FaultCase
{
    const char* name;
    void (*fault)();
    int signal;
    // Its one group captures the id of the failing thread.
    const char* firstLine; // a pattern for the report's first line
};

// Runs the fault on a thread of a child process that has the catcher installed, in a folder
// of its own; returns the signal that ended the child, and the report and main thread id.
int RunChild(const FaultCase& c, const TempFolder& folder, std::string* report,
             std::string* mainThread)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (chdir(folder.Path().c_str()) != 0)
            _exit(90);
        CrashCatcher::showReport = false;
        CrashCatcher catcher;
        // The temporary stream is closed at the end of this statement, so the id is on disk before
        // the fault kills the process.
        std::ofstream(folder.Path("main.txt"))
            << std::hex << std::uppercase << GetCurrentThreadId();
        std::thread worker(
            [&c]
            {
                // Has to run on the worker itself: a handler for a stack overflow needs an
                // alternate signal stack, and Linux sets that per thread.
                Platform::PrepareThreadForFaults();
                c.fault();
            });
        worker.join();
        // Reached only if the fault did not end the process; the parent then gets -91, which no
        // signal number can equal.
        _exit(91);
    }
    int status = 0;
    waitpid(child, &status, 0);
    *report = folder.Read("crash.txt");
    *mainThread = folder.Read("main.txt");
    return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

TEST(CrashFaults, FaultsOffTheMainThreadAreReported)
{
    const FaultCase cases[] = {
        {"access violation", [] { WriteToFirstPage(); }, SIGSEGV,
         "Exception: Access Violation \\(code 0xc0000005\\) at address [0-9A-F]{8,16} in thread "
         "([0-9A-F]+)"},
        {"stack overflow", [] { Recurse(0); }, SIGSEGV,
         "Exception: Stack Overflow \\(code 0xc00000fd\\) at address [0-9A-F]{8,16} in thread "
         "([0-9A-F]+)"},
        {"uncaught exception", [] { ThrowUncaught(); }, SIGABRT,
         "Unknown exception: \\(code 0xe06d7363\\) at address [0-9A-F]{8,16} in thread "
         "([0-9A-F]+)"},
    };
    for (const FaultCase& c : cases)
    {
        TempFolder folder;
        std::string report;
        std::string mainThread;
        EXPECT_EQ(RunChild(c, folder, &report, &mainThread), c.signal) << c.name;
        const std::vector<std::string> lines = CrashTest::ReportLines(report);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[0], match, std::regex(c.firstLine)))
            << c.name << ": " << lines[0];
        EXPECT_NE(match[1].str(), mainThread) << c.name;
        EXPECT_EQ(lines[1], "Module: framework_debug_tests") << c.name;
        // The walk starts at the failing instruction and names at least its caller.
        EXPECT_NE(report.find("Params: "), report.rfind("Params: ")) << c.name;
        EXPECT_NE(report.find("\r\nEIP:"), std::string::npos) << c.name;
    }
}

} // namespace
} // namespace Vela
