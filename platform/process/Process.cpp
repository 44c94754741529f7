/*
 * Answers questions about the running process and others from /proc and signals, and ends the
 * process. Two plain function pointers let tests step in before an exit or in place of the running
 * check.
 */
#include "platform/process/Process.h"

#include "platform/module/ModuleRegistry.h"
#include "platform/process/LastError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace
{
Platform::ExitProcessHook exitHook = nullptr;
Platform::ProcessRunningHook runningHook = nullptr;
} // namespace

std::string Platform::ExecutablePath()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path without saying so, so a result that fills the buffer is taken as
    // cut and refused.
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
    {
        return std::string();
    }
    path.resize(static_cast<size_t>(length));
    return path;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    const std::string path =
        module == nullptr ? Platform::ExecutablePath() : PlatformModuleName(module);
    if (path.empty())
    {
        SetLastError(module == nullptr ? ERROR_FILE_NOT_FOUND : ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (size == 0 || fileName == nullptr)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // With a path of 8 characters, size 9 copies it whole and returns 8; size 8 copies 7
    // characters and a terminator and returns 8 with the error set, so the return value alone does
    // not tell the two apart.
    if (path.size() < size)
    {
        std::memcpy(fileName, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

HANDLE GetCurrentProcess()
{
    // No KernelObject stands behind this value, so CloseHandle refuses it.
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

bool Platform::ProcessRunning(int32_t processId)
{
    if (runningHook)
        return runningHook(processId);
    // Signal 0 only asks; a process that may not be signalled still exists.
    return processId > 0 && (kill(processId, 0) == 0 || errno == EPERM);
}

void Platform::SetProcessRunningHook(ProcessRunningHook hook)
{
    runningHook = hook;
}

void Platform::SetExitProcessHook(ExitProcessHook hook)
{
    exitHook = hook;
}

void ExitProcess(UINT exitCode)
{
    if (exitHook)
        exitHook(exitCode);
    // Other threads may still run, so static destructors are not run under them.
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(exitCode));
}
