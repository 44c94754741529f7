#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// Opens web and mail addresses in the user's programs. Only "open" of an http, https or mailto
// address is done, by `xdg-open` with the address as its one argument (no shell); anything
// else fails. A result above 32 is success.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, int32_t showCommand);

constexpr intptr_t SE_ERR_NOASSOC = 31;

namespace Platform
{
// With launching off (the default when VELA_HEADLESS is set) accepted addresses are recorded
// and reported as opened, and nothing is started.
void SetShellLaunching(bool enabled);
std::vector<std::string> ShellOpenedAddresses();
void ClearShellOpenedAddresses();
} // namespace Platform
