/*
 * Takes a snapshot of a folder. Open reads the entries, keeps and sorts those that match, and Next
 * copies them out in turn, with mNext as its position. Attributes, times and sizes are gathered in
 * Open and show that moment. Open adds to mEntries without resetting mNext, so it belongs once at
 * the start of a search.
 */
#include "platform/file/FindSearch.h"

#include "platform/file/FileErrors.h"
#include "platform/file/WildcardMatch.h"
#include "platform/process/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
WIN32_FIND_DATAA EntryOf(int folder, const std::string& name)
{
    WIN32_FIND_DATAA data{};
    // Fits with its closing zero because Open passes on only names shorter than MAX_PATH.
    std::memcpy(data.cFileName, name.c_str(), name.size() + 1);
    data.dwFileAttributes = PlatformAttributesAt(folder, name);
    struct stat info
    {
    };
    // Links are not followed, so a link shows its own times. Anything but a regular file keeps
    // size 0.
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
    {
        data.ftCreationTime = PlatformFileTimeFrom(info.st_ctim);
        data.ftLastAccessTime = PlatformFileTimeFrom(info.st_atim);
        data.ftLastWriteTime = PlatformFileTimeFrom(info.st_mtim);
        if (S_ISREG(info.st_mode))
        {
            // 5368709120 bytes split into 1 (high) and 1073741824 (low).
            const uint64_t size = static_cast<uint64_t>(info.st_size);
            data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
            data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        }
    }
    if (data.dwFileAttributes == INVALID_FILE_ATTRIBUTES)
    {
        data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL; // vanished while listed
    }
    return data;
}
} // namespace

bool FindSearch::Open(const std::string& nativeFolder, const std::string& namePattern)
{
    DIR* folder = opendir(nativeFolder.c_str());
    if (folder == nullptr)
    {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                     : PlatformErrorFromErrno(errno, nativeFolder));
        return false;
    }
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name.size() < MAX_PATH && PlatformWildcardMatch(namePattern, name))
        {
            mEntries.push_back(EntryOf(dirfd(folder), name));
        }
    }
    // Closed only after the loop, because EntryOf looks names up through this folder's descriptor.
    closedir(folder);
    // readdir promises no order; sorting makes the listing repeatable.
    std::sort(mEntries.begin(), mEntries.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b)
              { return std::strcmp(a.cFileName, b.cFileName) < 0; });
    if (mEntries.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

bool FindSearch::Next(WIN32_FIND_DATAA& data)
{
    if (mNext >= mEntries.size())
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    data = mEntries[mNext++];
    return true;
}

FindSearch* FindSearch::FromHandle(HANDLE handle)
{
    FindSearch* search = dynamic_cast<FindSearch*>(KernelObject::FromHandle(handle));
    if (search == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return search;
}
