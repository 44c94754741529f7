#pragma once

#include "tools/datagen/art/Picture.h"

#include <cstdint>
#include <vector>

namespace DataGen
{

// The game's cursors: an arrow with a badge of the loaded bird, 0 to 7 by
// colour (with the colour's mark), then the special birds: bomb, ninja,
// rainbow, rocket, rocket bomb and triple rocket.
class CursorArt
{
public:
    static constexpr int32_t kSize = 32;

    static Picture Draw(int32_t index);
    // The cursor file: 32 bits with alpha, the hot spot at the arrow's tip.
    static std::vector<uint8_t> File(int32_t index);
};

} // namespace DataGen
