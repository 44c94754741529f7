/*
 * Answers whether a memory range can be read or written by parsing /proc/self/maps instead of
 * touching the range; both functions negate RangeHas, so a map that cannot be opened counts as a
 * bad range.
 */
#include "platform/memory/MemoryApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Walks the process's map, in address order, over the range; true when every byte lies in
// a mapping with the permission asked for.
bool RangeHas(uintptr_t start, uintptr_t size, char permission, int column)
{
    if (size == 0)
        return true;
    // A range that wraps past the top of the address space is refused, as its end would fall below
    // its start.
    if (start + size < start)
        return false;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return false;
    // First byte not yet proved. For 0x1000 to 0x3000 with mappings rw- up to 0x2000 and r-- after
    // it, a read check reaches 0x3000, while a write check stops at 0x2000 and fails.
    uintptr_t covered = start;
    const uintptr_t end = start + size;
    char* line = nullptr;
    size_t capacity = 0;
    while (covered < end && getline(&line, &capacity, maps) > 0)
    {
        char* rest = nullptr;
        const uintptr_t low = std::strtoull(line, &rest, 16);
        if (rest == nullptr || *rest != '-')
            continue;
        const uintptr_t high = std::strtoull(rest + 1, &rest, 16);
        if (rest == nullptr || *rest != ' ' || std::strlen(rest) < 5)
            continue;
        if (high <= covered)
            continue;
        // A gap before the mapping or a missing permission settles the answer. rest points at the
        // space before the permissions, so column 0 is r and 1 is w.
        if (low > covered || rest[1 + column] != permission)
            break;
        covered = high;
    }
    std::free(line);
    std::fclose(maps);
    return covered >= end;
}
} // namespace

BOOL IsBadReadPtr(const void* address, UINT_PTR size)
{
    return RangeHas(reinterpret_cast<uintptr_t>(address), size, 'r', 0) ? FALSE : TRUE;
}

BOOL IsBadWritePtr(void* address, UINT_PTR size)
{
    return RangeHas(reinterpret_cast<uintptr_t>(address), size, 'w', 1) ? FALSE : TRUE;
}
