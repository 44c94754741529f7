/*
 * Carries out the file calls on POSIX. Names are first turned into native paths; then, where the
 * POSIX call would allow more than callers expect, lstat or stat looks at what is there before
 * anything changes. Failures leave through the last error, mostly mapped from errno, so errno has
 * to be saved before a call such as close can overwrite it.
 */
#include "platform/file/FileSystem.h"

#include "platform/file/FileErrors.h"
#include "platform/file/NativePath.h"
#include "platform/process/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A trailing slash makes the system follow a final symbolic link, so lstat on "link/" would
// describe the folder behind it. "a/b//" becomes "a/b", while "/" keeps its one character and an
// empty path stays empty.
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    return path;
}

// Copies until read reports the end of the file. The errno of a failed read or write is left for
// the caller.
bool CopyBytes(int from, int to)
{
    char block[65536];
    for (;;)
    {
        const ssize_t got = read(from, block, sizeof(block));
        // A signal that arrives before any data moved is no failure; the call is repeated.
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got <= 0)
        {
            return got == 0;
        }
        // write may take less than it was offered: of 65536 bytes read, 40000 may go out first,
        // and the next round offers the other 25536 from block + 40000.
        ssize_t done = 0;
        while (done < got)
        {
            const ssize_t put = write(to, block + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
            {
                continue;
            }
            if (put <= 0)
            {
                return false;
            }
            done += put;
        }
    }
}
} // namespace

BOOL DeleteFileA(LPCSTR fileName)
{
    const std::string native = PlatformNativePath(fileName);
    struct stat info
    {
    };
    if (lstat(native.c_str(), &info) != 0)
    {
        return PlatformFailFromErrno(native);
    }
    // lstat describes a link itself, so a link to a folder passes this test and goes on to unlink.
    if (S_ISDIR(info.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(native.c_str()) != 0)
    {
        return PlatformFailFromErrno(native);
    }
    return TRUE;
}

BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists)
{
    const std::string from = PlatformNativePath(existingName);
    const std::string to = PlatformNativePath(newName);
    const int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
    {
        return PlatformFailFromErrno(from);
    }
    struct stat sourceInfo
    {
    }, targetInfo{};
    // Opening a folder for reading succeeds, so folders have to be turned away here, before a
    // target is created.
    if (fstat(source, &sourceInfo) != 0 || S_ISDIR(sourceInfo.st_mode))
    {
        close(source);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // stat follows links, so a target that is a link back to the source shows the same device and
    // inode as the source.
    if (stat(to.c_str(), &targetInfo) == 0)
    {
        DWORD refusal = ERROR_SUCCESS;
        if (failIfExists)
        {
            refusal = ERROR_FILE_EXISTS;
        }
        else if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
        {
            refusal = ERROR_SHARING_VIOLATION; // truncating the target would empty the source
        }
        else if (S_ISDIR(targetInfo.st_mode))
        {
            refusal = ERROR_ACCESS_DENIED;
        }
        if (refusal != ERROR_SUCCESS)
        {
            close(source);
            SetLastError(refusal);
            return FALSE;
        }
    }
    // O_EXCL also refuses a target created since the check above. A new file gets the source's
    // permission bits less the umask; an existing one keeps its own.
    const int target =
        open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
             sourceInfo.st_mode & 0777);
    if (target < 0)
    {
        // errno is read before close can change it.
        const DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : PlatformErrorFromErrno(errno, to);
        close(source);
        SetLastError(error);
        return FALSE;
    }
    const bool copied = CopyBytes(source, target);
    const int copyError = errno;
    if (copied)
    {
        // Set after the last write, which would move the modification time again. A failure here
        // does not fail the copy.
        const timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
        futimens(target, times);
    }
    close(source);
    // A delayed write error may show only at close, so its result counts towards success.
    const bool closed = close(target) == 0;
    if (!copied || !closed)
    {
        unlink(to.c_str());
        SetLastError(PlatformErrorFromErrno(copied ? errno : copyError, to));
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileA(LPCSTR existingName, LPCSTR newName)
{
    const std::string from = WithoutTrailingSlashes(PlatformNativePath(existingName));
    const std::string to = WithoutTrailingSlashes(PlatformNativePath(newName));
    struct stat info
    {
    };
    if (lstat(from.c_str(), &info) != 0)
    {
        return PlatformFailFromErrno(from);
    }
    // rename would silently replace a file, so an entry under the new name is refused first. lstat
    // finds a dangling link too.
    if (lstat(to.c_str(), &info) == 0)
    {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // The source was found above, so an error here is judged by the target's path.
    if (rename(from.c_str(), to.c_str()) != 0)
    {
        return PlatformFailFromErrno(to);
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags)
{
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
    {
        if (!MoveFileA(existingName, newName))
        {
            return FALSE;
        }
    }
    else
    {
        const std::string from = WithoutTrailingSlashes(PlatformNativePath(existingName));
        const std::string to = WithoutTrailingSlashes(PlatformNativePath(newName));
        struct stat info
        {
        };
        if (lstat(from.c_str(), &info) != 0)
        {
            return PlatformFailFromErrno(from);
        }
        // rename can put a folder in place of an empty folder, hence this test.
        if (lstat(to.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (rename(from.c_str(), to.c_str()) != 0)
        {
            return PlatformFailFromErrno(to);
        }
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0)
    {
        // The folder's entry is what changed; the file's own data are the caller's to flush.
        const std::string to = WithoutTrailingSlashes(PlatformNativePath(newName));
        // "save/a.dat" gives "save", "/a.dat" gives "/" and "a.dat" gives ".".
        const size_t slash = to.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : to.substr(0, slash);
        const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
        {
            return PlatformFailFromErrno(folder);
        }
        // The rename has already happened by now, so FALSE from this block does not mean that the
        // file is still under its old name.
        const bool synced = fsync(descriptor) == 0;
        const int syncError = errno;
        close(descriptor);
        if (!synced)
        {
            SetLastError(PlatformErrorFromErrno(syncError, folder));
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    const std::string native = WithoutTrailingSlashes(PlatformNativePath(pathName));
    // mkdir makes just the last folder of the path, so ENOENT is about the folders above it.
    if (mkdir(native.c_str(), 0777) != 0)
    {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                     : PlatformErrorFromErrno(errno, native));
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName)
{
    const std::string native = WithoutTrailingSlashes(PlatformNativePath(pathName));
    struct stat info
    {
    };
    if (lstat(native.c_str(), &info) != 0)
    {
        return PlatformFailFromErrno(native);
    }
    // rmdir does not take a link, so the link is unlinked instead. stat looks through it first: a
    // dangling link or a link to a file gives ERROR_DIRECTORY.
    if (S_ISLNK(info.st_mode))
    {
        struct stat target
        {
        };
        if (stat(native.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
        {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        return unlink(native.c_str()) == 0 ? TRUE : PlatformFailFromErrno(native);
    }
    if (!S_ISDIR(info.st_mode))
    {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    // rmdir itself refuses a folder that still has entries.
    if (rmdir(native.c_str()) != 0)
    {
        return PlatformFailFromErrno(native);
    }
    return TRUE;
}
