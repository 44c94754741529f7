#pragma once

#include "tools/datagen/art/Picture.h"

#include <cstdint>

namespace DataGen
{

// The pictograms of the special birds and bonuses, drawn into a square
// about a centre: used by the cursors, the bonus icons and the gun's slots.
class IconArt
{
public:
    enum class Symbol
    {
        kBomb,
        kColorBomb,
        kShuriken,
        kRainbow,
        kRocket,
        kRocketBomb,
        kTripleRocket,
        kPhoenix,
        kColorPhoenix,
        kAimGuide,
        kPause,
        kSlow,
        kBack,
        kUp,
        kStone,
        kBottle,
        kCoin,
    };

    static void Draw(Picture& picture, Symbol symbol, Vec2 centre, double size);
};

} // namespace DataGen
