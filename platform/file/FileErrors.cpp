/*
 * Translates errno values into Windows error codes. PlatformErrorFromErrno also passes each pair
 * of errno and code to PlatformNoteSystemError, and PlatformFailFromErrno goes one step further
 * and sets the last error.
 */
#include "platform/file/FileErrors.h"

#include "platform/process/LastError.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{
bool ParentExists(const std::string& nativePath)
{
    // Trailing slashes go first, so "/a/b/" is checked as "/a". For "/x" the root itself is kept,
    // and a bare name has no parent to check and counts as present.
    std::string parent = nativePath;
    while (!parent.empty() && parent.back() == '/')
    {
        parent.pop_back();
    }
    const size_t slash = parent.rfind('/');
    if (slash == std::string::npos)
    {
        return true;
    }
    parent.resize(slash == 0 ? 1 : slash);
    struct stat info
    {
    };
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

DWORD CodeOfErrno(int error, const std::string& nativePath)
{
    switch (error)
    {
        case ENOENT:
            // ENOENT does not say which part of the path is missing, so the parent folder is
            // looked up to decide.
            return ParentExists(nativePath) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case EBUSY:
        case ETXTBSY:
            return ERROR_SHARING_VIOLATION;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case ENOSPC:
            return ERROR_HANDLE_DISK_FULL;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        default:
            return ERROR_ACCESS_DENIED;
    }
}
} // namespace

DWORD PlatformErrorFromErrno(int error, const std::string& nativePath)
{
    const DWORD code = CodeOfErrno(error, nativePath);
    PlatformNoteSystemError(error, code);
    return code;
}

bool PlatformFailFromErrno(const std::string& nativePath)
{
    // errno must still be that of the failed call, so callers make no other system call in
    // between. The constant false lets them return this result directly.
    SetLastError(PlatformErrorFromErrno(errno, nativePath));
    return false;
}
