#pragma once

#include "platform/Types.h"

#include <string>

// The error code of a failed file-system call on the native path: a missing final name is
// "file not found", a missing folder on the way "path not found", as callers expect. The
// system's words for the error stay for PlatformLastErrorText.
DWORD PlatformErrorFromErrno(int error, const std::string& nativePath);

// Sets the last error from errno; always returns false for use in return statements.
bool PlatformFailFromErrno(const std::string& nativePath);
