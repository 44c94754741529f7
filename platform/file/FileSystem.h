#pragma once

#include "platform/Types.h"

// A folder is refused (ERROR_ACCESS_DENIED); a symbolic link is removed, never its target.
BOOL DeleteFileA(LPCSTR fileName);

// Copies the bytes and the last-write time. With failIfExists an existing target gives
// ERROR_FILE_EXISTS; a file is never copied onto itself.
BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists);

// Renames a file or folder; an existing target gives ERROR_ALREADY_EXISTS.
BOOL MoveFileA(LPCSTR existingName, LPCSTR newName);

// ERROR_ALREADY_EXISTS when something is there, ERROR_PATH_NOT_FOUND when the parent is not.
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);

// Removes an empty folder; a symbolic link to a folder is removed as a link.
BOOL RemoveDirectoryA(LPCSTR pathName);
