/*
 * Changes and reads the process's working folder, which all its threads share, and reports
 * failures through the last error code.
 */
#include "platform/process/CurrentDirectory.h"

#include "platform/file/FileErrors.h"
#include "platform/file/NativePath.h"
#include "platform/process/LastError.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    if (path == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string native = PlatformNativePath(path);
    // The failure is reported right after chdir, before another call can overwrite errno.
    if (chdir(native.c_str()) != 0)
    {
        return PlatformFailFromErrno(native);
    }
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    if (error)
    {
        SetLastError(PlatformErrorFromErrno(error.value(), "."));
        return 0;
    }
    // "/tmp" has 4 characters: a size of 4 returns 5 and copies nothing, while a size of 5 copies
    // it and returns 4.
    if (buffer == nullptr || current.size() >= size)
    {
        return static_cast<DWORD>(current.size() + 1);
    }
    std::memcpy(buffer, current.c_str(), current.size() + 1);
    return static_cast<DWORD>(current.size());
}
