/*
 * Gives out a fixed folder of 8 characters: size 8 returns 9 and copies nothing, size 9 returns 8.
 */
#include "platform/process/SystemDirectory.h"

#include <cstring>

UINT GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    static const char kFolder[] = "/usr/lib";
    const UINT length = sizeof(kFolder) - 1;
    if (buffer == nullptr || size <= length)
        return length + 1;
    std::memcpy(buffer, kFolder, length + 1);
    return length;
}
