#pragma once

#include "game/shell/GameCursor.h"
#include "tools/datagen/art/Geometry.h"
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
    // The arrow's tip lies in the middle of the hot spot's pixel, where the
    // game draws the mouse position; the badge stands right of it.
    static constexpr Vec2 kTip = {Vela::kGameCursorHotX + 0.5, Vela::kGameCursorHotY + 0.5};
    static constexpr Vec2 kBadge = {24.5, 8.5};

    static Picture Draw(int32_t index);
    // The cursor file: 32 bits with alpha, the hot spot at the arrow's tip.
    static std::vector<uint8_t> File(int32_t index);
};

} // namespace DataGen
