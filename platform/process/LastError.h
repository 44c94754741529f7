#pragma once

#include "platform/Types.h"

#include <string>

// The calling thread's last error code, set by the platform calls that fail.
// The codes are signed, as the registry calls return them as LONG results.
DWORD GetLastError();
void SetLastError(DWORD error);

// Why the calling thread's last platform call failed, in the system's words ("No space
// left on device"): the reason the system gave when the code came from it, else a plain
// description of the code. Empty after a success.
std::string PlatformLastErrorText();

// Remembers the system's reason behind a code made from it, for the SetLastError with that
// code that follows.
void PlatformNoteSystemError(int systemError, DWORD code);

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_NOT_SAME_DEVICE = 17;
constexpr LONG ERROR_NO_MORE_FILES = 18;
constexpr LONG ERROR_SHARING_VIOLATION = 32;
constexpr LONG ERROR_HANDLE_DISK_FULL = 39;
constexpr LONG ERROR_FILE_EXISTS = 80;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
constexpr LONG ERROR_NEGATIVE_SEEK = 131;
constexpr LONG ERROR_DIR_NOT_EMPTY = 145;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_DIRECTORY = 267;
constexpr LONG ERROR_INVALID_ADDRESS = 487;
constexpr LONG ERROR_NOACCESS = 998;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_KEY_DELETED = 1018;
