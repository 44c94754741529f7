#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

// Reads a whole file; false when it cannot be opened or read, or holds more
// than the limit.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, size_t limit);

} // namespace Vela
