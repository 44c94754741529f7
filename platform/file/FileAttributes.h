#pragma once

#include "platform/Types.h"

#include <string>

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// A symbolic link is not followed: it reports FILE_ATTRIBUTE_REPARSE_POINT, together with
// FILE_ATTRIBUTE_DIRECTORY when it leads to a folder.
DWORD GetFileAttributesA(LPCSTR fileName);

// The same for a native path or a name inside an open folder (folder descriptor).
DWORD PlatformAttributesAt(int folder, const std::string& name);
