#pragma once

#include "platform/Types.h"

#include <string>

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_FILENAME = 0x00020000;

// Plays a WAVE file named by path (SND_FILENAME) once, asynchronously with SND_ASYNC. A file
// that cannot be read or played gives FALSE and no sound: the system has no default sound.
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// For tests: the name of the last sound asked for, played or not.
std::string PlatformLastSoundRequested();
