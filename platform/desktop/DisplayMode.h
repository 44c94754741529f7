#pragma once

#include <cstdint>

namespace Platform
{

struct DisplayMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;
    uint32_t redMask = 0xFF0000;
    uint32_t greenMask = 0xFF00;
    uint32_t blueMask = 0xFF;
    int32_t refreshRate = 0;

    // The channel masks of a depth: 16 bits as 565 or 555, 24 and 32 bits as 8-8-8.
    static DisplayMode WithDepth(int32_t width, int32_t height, int32_t bitsPerPixel, bool rgb555);
};

} // namespace Platform
