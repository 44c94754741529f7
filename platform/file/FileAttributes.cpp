/*
 * Derives attribute bits from the file type that fstatat reports. GetFileAttributesA converts the
 * path and passes AT_FDCWD, so a relative name is resolved against the current folder.
 */
#include "platform/file/FileAttributes.h"

#include "platform/file/FileErrors.h"
#include "platform/file/NativePath.h"
#include "platform/process/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

DWORD PlatformAttributesAt(int folder, const std::string& name)
{
    struct stat info
    {
    };
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    {
        SetLastError(PlatformErrorFromErrno(errno, name));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISLNK(info.st_mode))
    {
        struct stat target
        {
        };
        // This second lookup follows the link. A dangling link is no error: it yields 0x400 alone,
        // while a link to a folder yields 0x410.
        const bool toFolder =
            fstatat(folder, name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode);
        return FILE_ATTRIBUTE_REPARSE_POINT | (toFolder ? FILE_ATTRIBUTE_DIRECTORY : 0);
    }
    return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

DWORD GetFileAttributesA(LPCSTR fileName)
{
    if (fileName == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    return PlatformAttributesAt(AT_FDCWD, PlatformNativePath(fileName));
}
