#pragma once

#include "platform/Types.h"

// Closes any handle of ours (KernelObject); false with ERROR_INVALID_HANDLE for others.
BOOL CloseHandle(HANDLE handle);
