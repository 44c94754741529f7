/*
 * Tests named mutexes and registered window messages between real processes. RunChild starts this
 * same program again, limited to InstanceChild.Run, with a mode in the environment; that test acts
 * on the mode, and its outcome returns as the exit code. The fixture points XDG_RUNTIME_DIR at a
 * new folder, which the child inherits with the rest of the environment.
 */
#include "platform/instance/InstanceApi.h"
#include "platform/instance/NotifyChannel.h"
#include "platform/process/Handle.h"
#include "platform/process/LastError.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
const char* kChildMode = "VELA_INSTANCE_CHILD";
const char* kMutexName = "BirdsMutex";
const char* kMessageName = "NotifyBirds";

// Runs this test program again as another instance, doing what `mode` says.
int RunChild(const std::string& mode)
{
    std::string filter = "--gtest_filter=InstanceChild.Run";
    std::string self = "/proc/self/exe";
    char* arguments[] = {self.data(), filter.data(), nullptr};
    std::vector<std::string> variables = {std::string(kChildMode) + "=" + mode};
    for (char** each = environ; *each != nullptr; ++each)
        variables.push_back(*each);
    // The pointers are gathered only after `variables` has stopped growing, since a reallocation
    // could move the strings they point into.
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, environment.data()) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as -1, like a failed spawn, so neither can pass for the 0
    // of a successful run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(mkdtemp(mFolder), nullptr);
        setenv("XDG_RUNTIME_DIR", mFolder, 1);
    }
    // The channel and the windowing state outlive the fixture object, so they are reset here,
    // before the folder is deleted.
    void TearDown() override
    {
        Platform::NotifyChannel::Instance().Reset();
        Platform::ResetWindowing();
        std::system((std::string("rm -rf ") + mFolder).c_str());
    }
    // mkdtemp writes the real name over the X characters, so this has to be a writable array.
    char mFolder[32] = "/tmp/vela-instance-XXXXXX";
};

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

// In an ordinary run the variable is unset and the test skips itself.
TEST(InstanceChild, Run)
{
    const char* mode = std::getenv(kChildMode);
    if (mode == nullptr)
        GTEST_SKIP() << "only run as a second instance";
    const std::string what = mode;
    if (what == "expect-running" || what == "expect-alone")
    {
        // Creation succeeds whether or not the name exists; only the error code, read before
        // another call can change it, tells the two apart.
        HANDLE mutex = CreateMutexA(nullptr, TRUE, kMutexName);
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(what == "expect-running" ? ERROR_ALREADY_EXISTS
                                                                              : ERROR_SUCCESS));
        CloseHandle(mutex);
    }
    else if (what == "notify")
    {
        const UINT message = RegisterWindowMessageA(kMessageName);
        ASSERT_NE(message, 0u);
        EXPECT_TRUE(PostMessageA(HWND_BROADCAST, message, 5, 6));
    }
}

TEST_F(SingleInstance, MutexNamesAreSharedByProcessesOfTheUser)
{
    HANDLE first = CreateMutexA(nullptr, TRUE, kMutexName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Names match regardless of case. Asking for ownership with TRUE has no effect on a mutex that
    // already exists, which is why releasing through this handle fails below.
    HANDLE second = CreateMutexA(nullptr, TRUE, "birdsmutex");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(RunChild("expect-running"), 0);

    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(second));       // it does not own the mutex
    EXPECT_EQ(RunChild("expect-running"), 0); // released, but it still exists
    CloseHandle(first);
    CloseHandle(second);
    // The name disappears with its last handle, so only now does a child find itself alone.
    EXPECT_EQ(RunChild("expect-alone"), 0);
    EXPECT_FALSE(ReleaseMutex(first));
}

TEST_F(SingleInstance, SecondInstanceNotifiesTheFirst)
{
    const UINT message = RegisterWindowMessageA(kMessageName);
    // Registered messages are numbered from 0xC000 up, and the same name in another case gives the
    // same number.
    ASSERT_GE(message, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("notifybirds"), message);
    EXPECT_NE(RegisterWindowMessageA("NotifyOther"), message);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "MainWindow";
    RegisterClassA(&windowClass);
    // A broadcast reaches only windows that exist, so this one must be there before the child
    // posts.
    HWND window = CreateWindowExA(0, "MainWindow", "Birds", WS_POPUP, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    ASSERT_EQ(RunChild("notify"), 0);
    bool arrived = false;
    // The child's exit does not prove that its message has arrived here, so the queue is polled
    // for up to five seconds.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!arrived && std::chrono::steady_clock::now() < give_up)
    {
        MSG received;
        while (PeekMessageA(&received, nullptr, message, message, PM_REMOVE))
        {
            EXPECT_EQ(received.hwnd, window);
            EXPECT_EQ(received.wParam, 5u);
            EXPECT_EQ(received.lParam, 6);
            arrived = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(arrived);
}
