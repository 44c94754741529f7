#pragma once

#include "platform/Types.h"

// Whether a range of the process's memory may be read or written, from the system's map of
// the process (so that asking never faults). A range that is not wholly readable (or
// writable) gives TRUE; an empty range gives FALSE.
BOOL IsBadReadPtr(const void* address, UINT_PTR size);
BOOL IsBadWritePtr(void* address, UINT_PTR size);
