#pragma once

#include "platform/Types.h"

// The path of the running executable (module null) or the name a loaded built-in module
// was registered under. The result is cut to size - 1 characters and terminated; then the
// call returns size and sets ERROR_INSUFFICIENT_BUFFER. Otherwise it returns the length.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// A pseudo handle that always means the calling process.
HANDLE GetCurrentProcess();

// Ends the process at once with the exit code; open C streams are flushed first.
[[noreturn]] void ExitProcess(UINT exitCode);
