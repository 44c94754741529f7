#pragma once

#include <cstdint>

// The store file, all numbers u32 little-endian:
//   magic "VREG", version, hive count, then per hive: its id and its root key.
//   key:   name length, name bytes, value count, values, subkey count, subkeys.
//   value: name length, name bytes, type, data length, data bytes.
namespace RegistryFileFormat
{
constexpr char kMagic[4] = {'V', 'R', 'E', 'G'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kCurrentUser = 0x80000001u;
constexpr uint32_t kLocalMachine = 0x80000002u;
constexpr uint32_t kMaxDepth = 512;
constexpr uint32_t kMaxFileSize = 64u * 1024u * 1024u;
// The smallest key or value record: three numbers.
constexpr uint32_t kSmallestRecord = 12;
} // namespace RegistryFileFormat
