#pragma once

#include <cstdint>
#include <string>

namespace Platform
{

// The program's 8-bit character set and its conversions to and from Unicode.
class Windows1252
{
public:
    // The byte of a code point, or -1 when the set has no such character.
    static int32_t FromCodePoint(uint32_t codePoint);
    // The code point of a byte; the five unassigned bytes map to themselves.
    static uint32_t ToCodePoint(uint8_t byte);

    // Characters without an 8-bit form, and malformed sequences, are dropped.
    static std::string FromUtf8(const std::string& utf8);
    static std::string ToUtf8(const std::string& text);
    static std::u16string ToUtf16(const std::string& text);
    static std::string FromUtf16(const std::u16string& text);
};

} // namespace Platform
