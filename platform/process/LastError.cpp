#include "platform/process/LastError.h"

#include <cstring>
#include <string>

namespace
{
thread_local DWORD lastError = ERROR_SUCCESS;
// The system's error number behind lastError, 0 when the code did not come from one.
thread_local int lastSystemError = 0;
// Noted for the SetLastError that follows the making of its code.
thread_local int notedSystemError = 0;
thread_local DWORD notedCode = ERROR_SUCCESS;

std::string SystemText(int systemError)
{
    char buffer[256] = {};
    // The GNU form returns the text, in the buffer or a static one.
    return strerror_r(systemError, buffer, sizeof(buffer));
}
} // namespace

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
    lastSystemError = notedSystemError != 0 && notedCode == error ? notedSystemError : 0;
    notedSystemError = 0;
}

void PlatformNoteSystemError(int systemError, DWORD code)
{
    notedSystemError = systemError;
    notedCode = code;
}

std::string PlatformLastErrorText()
{
    if (lastSystemError != 0)
    {
        return SystemText(lastSystemError);
    }
    switch (static_cast<LONG>(lastError))
    {
        case ERROR_SUCCESS:
            return std::string();
        case ERROR_FILE_NOT_FOUND:
            return "The file does not exist";
        case ERROR_PATH_NOT_FOUND:
            return "The folder does not exist";
        case ERROR_ACCESS_DENIED:
            return "Access is denied";
        case ERROR_HANDLE_DISK_FULL:
            return "The disk is full";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return "The file exists";
        case ERROR_NOT_ENOUGH_MEMORY:
            return "Not enough memory";
        default:
            return "Error " + std::to_string(lastError);
    }
}
