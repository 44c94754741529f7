#pragma once

#include "platform/Types.h"

// Conversion of the program's 8-bit text (the code page 1252) to 16-bit Unicode.
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_1252 = 1252;
constexpr DWORD MB_PRECOMPOSED = 0x00000001;

// With a length of -1 the text runs to its zero, which is converted too. With an output size
// of 0 only the needed length is returned; 0 when the output is too short.
int32_t MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int32_t length, LPWSTR output,
                            int32_t outputLength);
