#pragma once

#include "platform/clipboard/GlobalMemoryApi.h"

#include <string>

// The clipboard. Text goes to and comes from the desktop's clipboard (without a display, a
// clipboard of the process): 8-bit text is code page 1252, lines end in CR LF.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_LOCALE = 16;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the block; null when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The block stays the clipboard's; null when the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

namespace Platform
{
// The clipboard's text as UTF-8, and a way for tests to put text there as another program would.
std::string ClipboardText();
void SetClipboardText(const std::string& utf8);
} // namespace Platform
