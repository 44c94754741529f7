#pragma once

#include <cstdint>

namespace Gdi
{
// The Unicode code point of a Windows-1252 byte. Bytes the code page leaves undefined keep
// their own value, as the system's conversion does.
uint32_t Cp1252ToUnicode(uint8_t byte);
} // namespace Gdi
