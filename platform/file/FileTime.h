#pragma once

#include "platform/Types.h"

#include <ctime>

// 100-nanosecond intervals since 1601-01-01 UTC, split in two halves.
struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

FILETIME PlatformFileTimeFrom(const timespec& time);
