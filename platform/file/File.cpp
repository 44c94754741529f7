/*
 * Implements the Windows file calls on POSIX descriptors. CreateFileA translates the access and
 * creation arguments into open flags and wraps the descriptor in a FileObject; the other calls
 * turn the handle back into that object and work on its descriptor. Failures are reported through
 * SetLastError, mostly after translation from errno. Where a valid result can equal the failure
 * value, success also sets ERROR_SUCCESS, so the caller can tell the two apart.
 */
#include "platform/file/File.h"

#include "platform/file/FileErrors.h"
#include "platform/file/FileObject.h"
#include "platform/file/NativePath.h"
#include "platform/process/LastError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Returns false for an unknown creation value, or for TRUNCATE_EXISTING without write access. As
// an example, GENERIC_READ with CREATE_ALWAYS yields O_CREAT, O_TRUNC, O_RDWR and O_CLOEXEC.
bool OpenFlags(DWORD access, DWORD creation, int& flags)
{
    const bool reading = (access & GENERIC_READ) != 0;
    const bool writing = (access & GENERIC_WRITE) != 0;
    switch (creation)
    {
        case CREATE_NEW:
            flags = O_CREAT | O_EXCL;
            break;
        case CREATE_ALWAYS:
            flags = O_CREAT | O_TRUNC;
            break;
        case OPEN_EXISTING:
            flags = 0;
            break;
        case OPEN_ALWAYS:
            flags = O_CREAT;
            break;
        case TRUNCATE_EXISTING:
            if (!writing)
            {
                return false;
            }
            flags = O_TRUNC;
            break;
        default:
            return false;
    }
    // Truncating needs write access on this system even when the caller only reads.
    if (writing || (flags & O_TRUNC) != 0)
    {
        // O_WRONLY is chosen only when the caller asked to write and not to read. A read-only
        // caller who truncates gets O_RDWR, so its reads still work.
        flags |= reading || !writing ? O_RDWR : O_WRONLY;
    }
    else
    {
        flags |= O_RDONLY;
    }
    // Keeps the descriptor from leaking into programs started with exec.
    flags |= O_CLOEXEC;
    return true;
}

// The file of a read or write, with the caller's byte count cleared; null
// (the error set) when the call cannot go on.
FileObject* BeginTransfer(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD done,
                          LPOVERLAPPED overlapped)
{
    if (done != nullptr)
    {
        *done = 0;
    }
    FileObject* file = FileObject::FromHandle(handle);
    if (file == nullptr)
    {
        return nullptr;
    }
    // A null buffer is accepted when the count is 0, since the transfer loops then never touch it.
    if (overlapped != nullptr || (buffer == nullptr && count != 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return file;
}
} // namespace

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation,
                   DWORD, HANDLE)
{
    int flags = 0;
    if (fileName == nullptr || !OpenFlags(access, creation, flags))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string native = PlatformNativePath(fileName);
    struct stat before
    {
    };
    // This must be asked before open, because O_CREAT would make the file exist either way.
    const bool existed = stat(native.c_str(), &before) == 0;
    // A plain read-only open of a folder succeeds on POSIX systems, so folders have to be turned
    // away here.
    if (existed && S_ISDIR(before.st_mode))
    {
        PlatformNoteSystemError(EISDIR, ERROR_ACCESS_DENIED);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    const int descriptor = open(native.c_str(), flags, 0666);
    if (descriptor < 0)
    {
        // An existing file under CREATE_NEW needs its own code here, because the shared
        // translation turns EEXIST into ERROR_ALREADY_EXISTS.
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : PlatformErrorFromErrno(errno, native));
        return INVALID_HANDLE_VALUE;
    }
    auto* file = new FileObject(descriptor);
    const bool reportsExisting = creation == CREATE_ALWAYS || creation == OPEN_ALWAYS;
    SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return file->Handle();
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped)
{
    FileObject* file = BeginTransfer(handle, buffer, count, read, overlapped);
    if (file == nullptr)
    {
        return FALSE;
    }
    DWORD done = 0;
    // One read may return less than asked, so the loop goes on until the count is met or read
    // returns 0. With 6000 bytes left and a count of 10000, the call returns TRUE and reports
    // 6000.
    while (done < count)
    {
        const ssize_t got =
            ::read(file->Descriptor(), static_cast<char*>(buffer) + done, count - done);
        // A signal arrived before any byte was transferred, so the same read is simply repeated.
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got < 0)
        {
            // EBADF is also what read reports for a descriptor opened only for writing, hence
            // access denied.
            SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : PlatformErrorFromErrno(errno, ""));
            return FALSE;
        }
        if (got == 0)
        {
            break;
        }
        done += static_cast<DWORD>(got);
        // Updated after each piece, so a caller who gets FALSE from a later piece still learns how
        // much arrived.
        if (read != nullptr)
        {
            *read = done;
        }
    }
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped)
{
    FileObject* file = BeginTransfer(handle, buffer, count, written, overlapped);
    if (file == nullptr)
    {
        return FALSE;
    }
    DWORD done = 0;
    while (done < count)
    {
        const ssize_t put =
            ::write(file->Descriptor(), static_cast<const char*>(buffer) + done, count - done);
        if (put < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero bytes written counts as a failure; treating it as progress would make the loop spin
        // without end.
        if (put <= 0)
        {
            SetLastError(put == 0 || errno == EBADF ? ERROR_ACCESS_DENIED
                                                    : PlatformErrorFromErrno(errno, ""));
            return FALSE;
        }
        done += static_cast<DWORD>(put);
        if (written != nullptr)
        {
            *written = done;
        }
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh)
{
    FileObject* file = FileObject::FromHandle(handle);
    struct stat info
    {
    };
    if (file == nullptr || fstat(file->Descriptor(), &info) != 0)
    {
        // With a null file no system call was made, so errno says nothing about this failure and
        // is not translated.
        if (file != nullptr)
        {
            SetLastError(PlatformErrorFromErrno(errno, ""));
        }
        return INVALID_FILE_SIZE;
    }
    // The size is split into two 32-bit halves. A file of 5 GiB, 0x140000000 bytes, gives a high
    // half of 1 and returns 0x40000000.
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (sizeHigh != nullptr)
    {
        *sizeHigh = static_cast<DWORD>(size >> 32);
    }
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so only the last error tells such a size
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE handle)
{
    FileObject* file = FileObject::FromHandle(handle);
    if (file == nullptr)
    {
        return FALSE;
    }
    if (fsync(file->Descriptor()) != 0)
    {
        SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : PlatformErrorFromErrno(errno, ""));
        return FALSE;
    }
    return TRUE;
}

// Computes the target as an absolute position first, so a move before the start of the file is
// refused without shifting the pointer. The low half is widened as unsigned, which keeps its sign
// bit out of the high half: high 1 and low 0 mean 4 GiB forward, high -1 and low -1 mean one byte
// back.
DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method)
{
    FileObject* file = FileObject::FromHandle(handle);
    if (file == nullptr)
    {
        return INVALID_SET_FILE_POINTER;
    }
    int whence = SEEK_SET;
    switch (method)
    {
        case FILE_BEGIN:
            whence = SEEK_SET;
            break;
        case FILE_CURRENT:
            whence = SEEK_CUR;
            break;
        case FILE_END:
            whence = SEEK_END;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
    }
    // Without a high half the distance is a signed 32-bit count.
    const int64_t offset =
        distanceHigh == nullptr
            ? static_cast<int64_t>(distance)
            : static_cast<int64_t>(
                  (static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                  static_cast<uint32_t>(distance));
    // Also serves as the test for seekable files: on a pipe or socket lseek fails, even for
    // FILE_BEGIN.
    const off_t current = lseek(file->Descriptor(), 0, SEEK_CUR);
    struct stat info
    {
    };
    if (current < 0 || fstat(file->Descriptor(), &info) != 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? current : info.st_size;
    // From base 100 an offset of -100 reaches 0 and passes, while -150 is refused because 100 is
    // less than 150.
    if (offset < 0 && base < -offset)
    {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // A position past the end is accepted; the file does not grow until something is written
    // there.
    const off_t position = lseek(file->Descriptor(), static_cast<off_t>(base + offset), SEEK_SET);
    if (position < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const uint64_t unsignedPosition = static_cast<uint64_t>(position);
    if (distanceHigh != nullptr)
    {
        *distanceHigh = static_cast<LONG>(unsignedPosition >> 32);
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(unsignedPosition & 0xFFFFFFFFu);
}

BOOL GetFileTime(HANDLE handle, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    FileObject* file = FileObject::FromHandle(handle);
    struct stat info
    {
    };
    // On failure none of the three outputs is written; on success each one may be null and is then
    // skipped.
    if (file == nullptr || fstat(file->Descriptor(), &info) != 0)
    {
        if (file != nullptr)
        {
            SetLastError(PlatformErrorFromErrno(errno, ""));
        }
        return FALSE;
    }
    if (creation != nullptr)
    {
        *creation = PlatformFileTimeFrom(info.st_ctim);
    }
    if (lastAccess != nullptr)
    {
        *lastAccess = PlatformFileTimeFrom(info.st_atim);
    }
    if (lastWrite != nullptr)
    {
        *lastWrite = PlatformFileTimeFrom(info.st_mtim);
    }
    return TRUE;
}
