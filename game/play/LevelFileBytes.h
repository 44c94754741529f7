/*
 * Converts 32-bit words to and from bytes, lowest byte first, independent of the host's byte
 * order: 0x01020304 is stored as 04 03 02 01.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace Vela
{

// The little-endian words of level files.
class LevelFileBytes
{
public:
    static uint32_t GetUint(const uint8_t* at)
    {
        // Widening before the shift keeps the top byte out of a signed int's sign bit.
        return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
               static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    }
    static void AddUint(std::vector<uint8_t>& bytes, uint32_t value)
    {
        for (int32_t shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    static void PutUint(uint8_t* at, uint32_t value)
    {
        for (int32_t i = 0; i < 4; ++i)
            at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
};

} // namespace Vela
