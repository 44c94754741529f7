#pragma once

#include "platform/Types.h"

// The folder of the system's shared libraries, where drivers are looked for.
// Returns the length copied, or when the buffer is too small the size needed
// including the terminator (the buffer is then left alone).
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
