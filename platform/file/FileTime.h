#pragma once

#include "platform/Types.h"
#include "platform/time/LocalTime.h"

#include <ctime>

// 100-nanosecond intervals since 1601-01-01 UTC, split in two halves.
struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

FILETIME PlatformFileTimeFrom(const timespec& time);

// The calendar time (UTC) of a file time; false for a time past the year 30827.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
