#pragma once

#include "platform/Types.h"

BOOL SetCurrentDirectoryA(LPCSTR path);

// Returns the length of the path copied into the buffer, or, when the buffer is too small,
// the size needed including the terminator (the buffer is then left alone); 0 on failure.
// The path uses the system's '/' separators.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
