#pragma once

#include "game/play/CLevelData.h"

#include <cstdint>

namespace DataGen
{

// Designs the game's levels and stage maps. A level file holds one board
// (its paths are shared) in five variants, one per map, each mirrored its
// own way and with its own rules; later stages and later maps are harder.
class LevelDesigner
{
public:
    enum Mode
    {
        ADVENTURE = 0,
        ARCADE = 1,
        ACTION = 2,
    };

    // The level file "level<fileNumber>-<level>.lev" of a mode, both from 1.
    static Vela::CLevelData DesignLevel(int32_t mode, int32_t fileNumber, int32_t level);
    // The stage map "map<map>.lev": 50 level spots on path 0, a trail through them.
    static Vela::CLevelData DesignMap(int32_t map);
};

} // namespace DataGen
