/*
 * Hands permitted addresses to xdg-open, or merely records them when launching is off.
 * ShellExecuteA rejects unsupported requests, asks UrlPolicy about the address and then takes one
 * of the two ways. The launch setting and the recorded list are shared between threads under
 * gMutex.
 */
#include "platform/shell/ShellApi.h"

#include "platform/shell/UrlPolicy.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace
{
constexpr intptr_t kOpened = 42;
constexpr intptr_t kNotFound = 2;

std::mutex gMutex;
std::vector<std::string>& Opened()
{
    // Allocated once and not destroyed, so it can still be used while static objects are torn
    // down. Callers hold gMutex.
    static auto* opened = new std::vector<std::string>();
    return *opened;
}

int32_t gLaunching = -1; // -1: decided by the environment

bool Launching()
{
    std::lock_guard<std::mutex> lock(gMutex);
    // A choice made through SetShellLaunching overrides the environment.
    if (gLaunching >= 0)
        return gLaunching != 0;
    const char* headless = std::getenv("VELA_HEADLESS");
    // An empty VELA_HEADLESS or "0" counts as not set, so launching stays on.
    return headless == nullptr || headless[0] == '\0' || std::strcmp(headless, "0") == 0;
}

HINSTANCE Result(intptr_t code)
{
    return reinterpret_cast<HINSTANCE>(code);
}

// True means that the program was started, not that it managed to open the address.
bool Spawn(const std::string& address)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets /dev/null for its standard streams, so it neither reads this program's input
    // nor mixes into its output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The argument array wants writable char pointers, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = address;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "xdg-open", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    // Collect the child when it ends, so that it does not linger.
    std::thread(
        [child]
        {
            int status = 0;
            waitpid(child, &status, 0);
        })
        .detach();
    return true;
}
} // namespace

HINSTANCE ShellExecuteA(HWND /*window*/, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR /*directory*/, int32_t /*showCommand*/)
{
    // A null operation counts as "open"; parameters must be null or empty.
    if (file == nullptr || (operation != nullptr && std::strcmp(operation, "open") != 0) ||
        (parameters != nullptr && parameters[0] != '\0'))
        return Result(SE_ERR_NOASSOC);
    const std::string address = file;
    if (!Platform::UrlPolicy::Allowed(address))
        return Result(SE_ERR_NOASSOC);
    // Launching has released gMutex when it returns, so locking it again below does not deadlock.
    if (!Launching())
    {
        std::lock_guard<std::mutex> lock(gMutex);
        Opened().push_back(address);
        return Result(kOpened);
    }
    return Result(Spawn(address) ? kOpened : kNotFound);
}

namespace Platform
{
void SetShellLaunching(bool enabled)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gLaunching = enabled ? 1 : 0;
}

std::vector<std::string> ShellOpenedAddresses()
{
    std::lock_guard<std::mutex> lock(gMutex);
    return Opened();
}

void ClearShellOpenedAddresses()
{
    std::lock_guard<std::mutex> lock(gMutex);
    Opened().clear();
}
} // namespace Platform
