#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform
{

// The bytes of a sound file, from the file or from memory. Positions are 64-bit and never
// leave the data.
class AudioBytes
{
public:
    AudioBytes() = default;
    AudioBytes(const AudioBytes&) = delete;
    AudioBytes& operator=(const AudioBytes&) = delete;
    virtual ~AudioBytes() = default;

    // Up to count bytes; fewer at the end.
    virtual size_t Read(void* buffer, size_t count) = 0;
    // False, with the position unchanged, for a position past the end.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() = 0;
    virtual uint64_t Size() = 0;

    uint64_t Remaining() { return Size() - Tell(); }
    bool ReadBytes(void* buffer, size_t count) { return Read(buffer, count) == count; }
    bool ReadU16(uint16_t& value)
    {
        uint8_t bytes[2];
        if (!ReadBytes(bytes, sizeof(bytes)))
            return false;
        value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        return true;
    }
    bool ReadU32(uint32_t& value)
    {
        uint8_t bytes[4];
        if (!ReadBytes(bytes, sizeof(bytes)))
            return false;
        value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        return true;
    }
    bool ReadU32BigEndian(uint32_t& value)
    {
        uint8_t bytes[4];
        if (!ReadBytes(bytes, sizeof(bytes)))
            return false;
        value = static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        return true;
    }
};

} // namespace Platform
