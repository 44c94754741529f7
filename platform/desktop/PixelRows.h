#pragma once

#include <cstdint>

namespace Platform
{

// Rows of pixels in memory as a reader or writer of a whole picture sees them:
// a surface's memory, or a native window's.
struct PixelRows
{
    uint8_t* bits = nullptr;
    // Bytes from one row to the next.
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;

    uint8_t* Row(int32_t y) const { return bits + static_cast<int64_t>(y) * pitch; }
};

} // namespace Platform
