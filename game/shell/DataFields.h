#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vela
{

// Fields of the game's binary files: little-endian, read and written one at a time at
// their offsets, whatever the machine's own order.

inline int32_t ReadFieldInt32(const uint8_t* bytes)
{
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

inline void WriteFieldInt32(uint8_t* bytes, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
    bytes[2] = static_cast<uint8_t>(bits >> 16);
    bytes[3] = static_cast<uint8_t>(bits >> 24);
}

inline float ReadFieldFloat(const uint8_t* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(ReadFieldInt32(bytes));
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

inline void WriteFieldFloat(uint8_t* bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    WriteFieldInt32(bytes, static_cast<int32_t>(bits));
}

// A text field is copied whole, bytes after its end included, and always ends inside
// its size: a field that fills it loses its last character.
inline void ReadFieldText(const uint8_t* bytes, char* text, size_t size)
{
    std::memcpy(text, bytes, size);
    text[size - 1] = '\0';
}

inline void WriteFieldText(uint8_t* bytes, const char* text, size_t size)
{
    std::memcpy(bytes, text, size - 1);
    bytes[size - 1] = 0;
}

// Copies text into a field of the given size; false (the field left as it was) when it
// does not fit with its terminator. The rest of the field is cleared.
inline bool SetFieldText(char* field, size_t size, const char* text)
{
    const size_t length = std::strlen(text);
    if (length >= size)
        return false;
    std::memset(field, 0, size);
    std::memcpy(field, text, length);
    return true;
}

} // namespace Vela
