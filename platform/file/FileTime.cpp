/*
 * Turns POSIX times into 64-bit counts of 100-nanosecond steps, and such counts into UTC calendar
 * fields.
 */
#include "platform/file/FileTime.h"

#include <ctime>

namespace
{
// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;
} // namespace

FILETIME PlatformFileTimeFrom(const timespec& time)
{
    // 0 seconds and 250 nanoseconds give 116444736000000000 + 2 ticks; the odd 50 nanoseconds are
    // dropped.
    const int64_t ticks = (static_cast<int64_t>(time.tv_sec) + kEpochDifference) * 10000000LL +
                          static_cast<int64_t>(time.tv_nsec) / 100;
    // A time before 1601 becomes 0, since the unsigned halves cannot hold a negative count.
    const uint64_t value = ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (fileTime == nullptr || systemTime == nullptr)
        return FALSE;
    const uint64_t ticks =
        (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // Counts with the top bit set are refused, which keeps the rest within the signed 64-bit
    // range.
    if (ticks >= 0x8000000000000000ull)
        return FALSE;
    const time_t seconds = static_cast<time_t>(ticks / 10000000ull) - kEpochDifference;
    tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr)
        return FALSE;
    systemTime->wYear = static_cast<WORD>(parts.tm_year + 1900);
    systemTime->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    systemTime->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    systemTime->wDay = static_cast<WORD>(parts.tm_mday);
    systemTime->wHour = static_cast<WORD>(parts.tm_hour);
    systemTime->wMinute = static_cast<WORD>(parts.tm_min);
    systemTime->wSecond = static_cast<WORD>(parts.tm_sec);
    // 10000 ticks make a millisecond: 12345678 ticks are 1 second and 234 milliseconds.
    systemTime->wMilliseconds = static_cast<WORD>((ticks / 10000ull) % 1000ull);
    return TRUE;
}
