#pragma once

#include "platform/Types.h"

// The system's version. The system is reported as of the NT family; its major, minor and
// build numbers are those of the kernel release, and the service-pack text names the
// kernel and its build.
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;

// Fails (FALSE) unless dwOSVersionInfoSize is the size of the record.
BOOL GetVersionExA(LPOSVERSIONINFOA info);
