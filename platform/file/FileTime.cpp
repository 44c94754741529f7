#include "platform/file/FileTime.h"

namespace
{
// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;
} // namespace

FILETIME PlatformFileTimeFrom(const timespec& time)
{
    const int64_t ticks = (static_cast<int64_t>(time.tv_sec) + kEpochDifference) * 10000000LL +
                          static_cast<int64_t>(time.tv_nsec) / 100;
    const uint64_t value = ticks < 0 ? 0 : static_cast<uint64_t>(ticks);
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}
