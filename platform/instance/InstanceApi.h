#pragma once

#include "platform/Types.h"

// Named mutexes shared between processes of the same user, and registered window messages.
// A named mutex exists while some handle to it is open; CloseHandle closes a handle.
HANDLE CreateMutexA(LPVOID attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Messages of the same name get the same number (0xC000 and up); a registered message
// broadcast to all windows also reaches the first process of the user that registered it.
UINT RegisterWindowMessageA(LPCSTR name);

constexpr LONG ERROR_NOT_OWNER = 288;
