/*
 * Checks the process-level Windows calls on Linux: executable path, current directory, command
 * line, last error, debug text, handles and exit. Expected paths come from the system itself,
 * through /proc/self/exe and getcwd. Some tests change what the whole process shares, so the
 * working directory, the debug variable and the debug hook are put back before their tests end.
 */
#include "platform/module/Module.h"
#include "platform/module/ModuleRegistry.h"
#include "platform/process/CommandLine.h"
#include "platform/process/CurrentDirectory.h"
#include "platform/process/DebugOutput.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::string Executable()
{
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // gives an empty string.
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}
} // namespace

TEST(Process, ModuleFileNameIsTheExecutableAndTruncatesLikeWindows)
{
    const std::string expected = Executable();
    char buffer[MAX_PATH * 4];
    ASSERT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof(buffer)), expected.size());
    EXPECT_EQ(std::string(buffer), expected);

    // Filling the buffer first means that a missing terminator would show up as trailing x
    // characters.
    std::memset(buffer, 'x', sizeof(buffer));
    SetLastError(0);
    // Five bytes hold four characters and the terminator, yet the return value is the buffer size,
    // 5.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer), expected.substr(0, 4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, 0), 0u);

    // The exact fit needs room for the terminator too.
    const DWORD exact = static_cast<DWORD>(expected.size());
    // Both calls return the same number although the first loses the last character, so the return
    // value alone does not reveal a cut.
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, exact), exact);
    EXPECT_EQ(std::strlen(buffer), expected.size() - 1);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, exact + 1), exact);
    EXPECT_EQ(std::string(buffer), expected);
}

TEST(Process, ModuleFileNameOfALoadedModuleIsItsName)
{
    // An empty export list is enough for a module to be loaded. The name comes back as registered,
    // not as asked for, and has 9 characters.
    PlatformRegisterModule("Named.dll", {});
    HMODULE module = LoadLibraryA("named.DLL");
    char buffer[64];
    EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof(buffer)), 9u);
    EXPECT_STREQ(buffer, "Named.dll");
    FreeLibrary(module);
    EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof(buffer)), 0u);
}

TEST(Process, CurrentDirectoryAcceptsBothSeparators)
{
    char original[PATH_MAX];
    ASSERT_NE(getcwd(original, sizeof(original)), nullptr);
    std::string folder = testing::TempDir() + "vela_process_XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string sub = folder + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);

    std::string windowsStyle = sub;
    // The index folder.size() is the slash before "sub", so the path mixes both separators.
    windowsStyle[folder.size()] = '\\';
    ASSERT_TRUE(SetCurrentDirectoryA(windowsStyle.c_str()));
    char buffer[PATH_MAX];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof(buffer), buffer), sub.size());
    EXPECT_EQ(std::string(buffer), sub);
    // A buffer as long as the path lacks room for the terminator. The result is then the size
    // needed, one more than the length returned on success.
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(sub.size()), buffer), sub.size() + 1);

    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA("missing\\deeper"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    // Leaves the folder before removing it, so later tests do not start in a deleted directory.
    ASSERT_EQ(chdir(original), 0);
    rmdir(sub.c_str());
    rmdir(folder.c_str());
}

TEST(Process, CommandLineQuotesArgumentsWithBlanks)
{
    char program[] = "/opt/my games/birds";
    char play[] = "-play";
    char file[] = "-demofile=my demo.dmo";
    char empty[] = "";
    // Arguments with a blank are quoted whole, option name included, and an empty one becomes a
    // pair of quotes so that it still counts as an argument.
    char* argv[] = {program, play, file, empty};
    PlatformSetCommandLine(4, argv);
    EXPECT_STREQ(GetCommandLineA(), "\"/opt/my games/birds\" -play \"-demofile=my demo.dmo\" \"\"");
    char plain[] = "birds";
    char* alone[] = {plain};
    PlatformSetCommandLine(1, alone);
    EXPECT_STREQ(GetCommandLineA(), "birds");
}

TEST(Process, LastErrorBelongsToEachThread)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    // Starts at 1 so that the 0 expected from a new thread cannot be mistaken for a value that was
    // never written.
    DWORD seen = 1;
    std::thread(
        [&]
        {
            seen = GetLastError();
            SetLastError(ERROR_ACCESS_DENIED);
        })
        .join();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Process, DebugOutputIsQuietUnlessAskedForAndEndsLinesAlike)
{
    std::vector<std::string> seen;
    Platform::SetDebugOutputHook([&](const std::string& text) { seen.push_back(text); });
    struct Case
    {
        const char* mVariable;
        const char* mExpected;
    };
    // Only "1" turns the output on. A carriage return with a line feed becomes one line feed, a
    // lone carriage return becomes one too, nothing is added after "B", and the null text prints
    // nothing.
    for (const Case& c : {Case{nullptr, ""}, Case{"0", ""}, Case{"yes", ""},
                          Case{"1", "Seconds       = 1.5\nDESTROYED HWND: 7\nA\nB"}})
    {
        if (c.mVariable)
            setenv("VELA_DEBUG_OUTPUT", c.mVariable, 1);
        else
            unsetenv("VELA_DEBUG_OUTPUT");
        testing::internal::CaptureStderr();
        OutputDebugStringA("Seconds       = 1.5\r\n");
        OutputDebugStringA("DESTROYED HWND: 7\n");
        OutputDebugStringA("A\rB");
        OutputDebugStringA(nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.mExpected)
            << (c.mVariable ? c.mVariable : "unset");
    }
    unsetenv("VELA_DEBUG_OUTPUT");
    // The hook holds a reference to `seen`, so it must be removed before that vector goes out of
    // scope.
    Platform::SetDebugOutputHook({});
    // The hook sees the texts as given, every time.
    ASSERT_EQ(seen.size(), 12u);
    // Three texts in each of four rounds make 12; the null text does not reach the hook.
    EXPECT_EQ(seen[0], "Seconds       = 1.5\r\n");
    EXPECT_EQ(seen[2], "A\rB");
}

TEST(Process, ForeignHandlesAreRefused)
{
    // The address of a local stands for a pointer that no handle call ever returned.
    int notAHandle = 0;
    EXPECT_FALSE(CloseHandle(&notAHandle));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Each statement runs in a child process, so the test program survives the exit. GoogleTest runs
// suites whose names end in DeathTest before the others.
TEST(ProcessDeathTest, ExitProcessEndsWithItsCode)
{
    EXPECT_EXIT(ExitProcess(3), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(ExitProcess(0), testing::ExitedWithCode(0), "");
}
