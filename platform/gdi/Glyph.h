#pragma once

#include <cstdint>
#include <vector>

namespace Gdi
{
// One rendered character: 8-bit coverage rows placed relative to the pen on the baseline.
struct Glyph
{
    int32_t advance = 0; // whole pixels to the next pen position
    int32_t left = 0;    // from the pen to the first column
    int32_t top = 0;     // from the baseline up to the first row
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> coverage; // rows x width, 0 empty to 255 covered
};
} // namespace Gdi
