#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace Vela::Testing
{

// Builds the bytes of a game file field by field, little-endian, independently of the
// game's own writers.
class FileBytes
{
public:
    FileBytes& Magic() { return Raw("BIRD"); }
    FileBytes& Int(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            mBytes += static_cast<char>((bits >> shift) & 0xFF);
        return *this;
    }
    FileBytes& Float(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return Int(bits);
    }
    FileBytes& Byte(uint8_t value)
    {
        mBytes += static_cast<char>(value);
        return *this;
    }
    // The text and zeros up to the field's size (the text must be shorter).
    FileBytes& Text(const std::string& text, size_t size)
    {
        mBytes += text;
        mBytes.append(size - text.size(), '\0');
        return *this;
    }
    FileBytes& Raw(const std::string& bytes)
    {
        mBytes += bytes;
        return *this;
    }
    FileBytes& Zeros(size_t count)
    {
        mBytes.append(count, '\0');
        return *this;
    }

    const std::string& Str() const { return mBytes; }
    size_t Size() const { return mBytes.size(); }
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(mBytes.data()); }

private:
    std::string mBytes;
};

} // namespace Vela::Testing
