#pragma once

#include "platform/cursor/CursorImage.h"
#include "platform/window/WindowTypes.h"

// Window icons. The program has no resource section: its icons are registered by name (or by
// number, as MAKEINTRESOURCEA) before they are loaded.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

HICON LoadIconA(HINSTANCE instance, LPCSTR name);

namespace Platform
{
void RegisterIcon(LPCSTR name, const CursorImage& image);
}
