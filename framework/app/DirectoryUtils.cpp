/*
 * Creates a chain of folders and deletes a folder tree through the Windows file calls. Deletion
 * goes depth first: a folder's entries go before the folder itself, with DeleteDirectoryTree
 * calling itself for subfolders that are not links.
 */
#include "framework/app/DirectoryUtils.h"

#include "platform/file/FileAttributes.h"
#include "platform/file/FileSystem.h"
#include "platform/file/FindFile.h"

#include <cstring>

namespace Vela
{

void MakeDirectories(const std::string& path)
{
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] == '\\' || path[i] == '/')
        {
            // For a\b\c this makes a, then a\b; the call after the loop makes the whole path.
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
        }
    }
    CreateDirectoryA(path.c_str(), nullptr);
}

bool DeleteDirectoryTree(const std::string& path)
{
    if (path.size() <= 1)
    {
        return false;
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // Tested before any listing, since listing a linked folder would show the target's entries and
    // lead to their deletion.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    {
        return RemoveDirectoryA(path.c_str()) != FALSE;
    }
    std::string folder = path;
    if (folder.back() != '\\' && folder.back() != '/')
    {
        folder += '\\';
    }
    WIN32_FIND_DATAA entry{};
    HANDLE listing = FindFirstFileA((folder + "*.*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
    {
        return false;
    }
    bool deletedAll = true;
    do
    {
        if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0)
        {
            // In a do loop this still runs FindNextFileA, so the listing moves on.
            continue;
        }
        const std::string name = folder + entry.cFileName;
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        bool deleted = false;
        if (isFolder && !isLink)
        {
            deleted = DeleteDirectoryTree(name);
        }
        else if (isFolder)
        {
            deleted = RemoveDirectoryA(name.c_str()) != FALSE;
        }
        else
        {
            deleted = DeleteFileA(name.c_str()) != FALSE;
        }
        deletedAll = deletedAll && deleted;
    } while (FindNextFileA(listing, &entry));
    // The search handle is closed first, as an open one can keep the folder from being removed.
    FindClose(listing);
    if (!RemoveDirectoryA(folder.c_str()))
    {
        deletedAll = false;
    }
    return deletedAll;
}

} // namespace Vela
