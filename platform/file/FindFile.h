#pragma once

#include "platform/Types.h"
#include "platform/file/FileAttributes.h"
#include "platform/file/FileTime.h"

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Lists the entries of one folder whose names match the last part of the pattern
// (see WildcardMatch.h), in byte order of their names, "." and ".." included when they
// match. No match gives ERROR_FILE_NOT_FOUND, a missing folder ERROR_PATH_NOT_FOUND.
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE search);
