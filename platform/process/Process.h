#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <string>

// The path of the running executable (module null) or the name a loaded built-in module
// was registered under. The result is cut to size - 1 characters and terminated; then the
// call returns size and sets ERROR_INSUFFICIENT_BUFFER. Otherwise it returns the length.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// A pseudo handle that always means the calling process.
HANDLE GetCurrentProcess();

// Ends the process at once with the exit code; open C streams are flushed first.
[[noreturn]] void ExitProcess(UINT exitCode);

namespace Platform
{
// Test hook: called first when the process is to end. A test's hook throws, so that a
// program end the test did not expect fails it instead of ending the test program with
// the code; when the hook returns, the process ends as usual. Null by default.
using ExitProcessHook = void (*)(UINT exitCode);
void SetExitProcessHook(ExitProcessHook hook);

// The running executable's path; empty when it cannot be read.
std::string ExecutablePath();

// Whether a process of the id runs now; one of another user counts.
bool ProcessRunning(int32_t processId);
// Test hook: answers ProcessRunning in place of the system; null gives it back.
using ProcessRunningHook = bool (*)(int32_t processId);
void SetProcessRunningHook(ProcessRunningHook hook);
} // namespace Platform
