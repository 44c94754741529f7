/*
 * Answers the Windows version query with the running kernel's name and release, taken from uname.
 */
#include "platform/sysinfo/VersionApi.h"

#include "platform/process/LastError.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/utsname.h>

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    // The caller must fill in the size field beforehand; any other size is refused and the
    // structure is left untouched.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    utsname names = {};
    uname(&names);
    // The release reads "major.minor.patch" and then whatever the distribution adds.
    unsigned long numbers[3] = {0, 0, 0};
    const char* cursor = names.release;
    for (unsigned long& number : numbers)
    {
        char* end = nullptr;
        number = std::strtoul(cursor, &end, 10);
        // Stops at the first number not followed by a dot, keeping that number: "6.8.0-45" gives
        // 6, 8 and 0, while "5.15" gives 5 and 15 and leaves the third at 0.
        if (end == cursor || *end != '.')
        {
            cursor = end;
            break;
        }
        cursor = end + 1;
    }
    info->dwMajorVersion = static_cast<DWORD>(numbers[0]);
    info->dwMinorVersion = static_cast<DWORD>(numbers[1]);
    info->dwBuildNumber = static_cast<DWORD>(numbers[2]);
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    const std::string text = std::string(names.sysname) + " " + names.release;
    // Cuts a text too long for the field and still terminates it.
    std::snprintf(info->szCSDVersion, sizeof(info->szCSDVersion), "%s", text.c_str());
    return TRUE;
}
