#pragma once

#include <cstdint>
#include <vector>

namespace Platform
{

// A cursor or icon picture: 0xAARRGGBB rows, top row first, and the hot spot.
struct CursorImage
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint32_t> pixels;
};

} // namespace Platform
