#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

// Whole-file input and output of level files, and their little-endian words.
class LevelFileBytes
{
public:
    // Larger files are refused unread: no level comes near it.
    static constexpr size_t kMaxFileSize = 64u << 20;

    static bool Load(const std::string& path, std::vector<uint8_t>* bytes);
    // Writes a temporary file beside the target and renames it over the
    // target, so readers never see half a file and a failure keeps the old one.
    static bool Store(const std::string& path, const std::vector<uint8_t>& bytes);

    static uint32_t GetUint(const uint8_t* at)
    {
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
