#pragma once

#include "platform/Types.h"

// A folder is refused (ERROR_ACCESS_DENIED); a symbolic link is removed, never its target.
BOOL DeleteFileA(LPCSTR fileName);

// Copies the bytes and the last-write time. With failIfExists an existing target gives
// ERROR_FILE_EXISTS; a file is never copied onto itself.
BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists);

// Renames a file or folder; an existing target gives ERROR_ALREADY_EXISTS.
BOOL MoveFileA(LPCSTR existingName, LPCSTR newName);

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

// MoveFileA, except that MOVEFILE_REPLACE_EXISTING puts the file in place of an existing
// file in one step (a folder in the way gives ERROR_ACCESS_DENIED), and
// MOVEFILE_WRITE_THROUGH returns only once the move has reached the disk.
BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags);

// ERROR_ALREADY_EXISTS when something is there, ERROR_PATH_NOT_FOUND when the parent is not.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);

// Removes an empty folder; a symbolic link to a folder is removed as a link.
BOOL RemoveDirectoryA(LPCSTR pathName);
