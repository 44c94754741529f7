#pragma once

#include "tools/datagen/PathShape.h"

#include <cstdint>
#include <vector>

namespace DataGen
{

// The path layouts the levels are drawn from. Each family takes a variation
// (0 to 3) that changes its turns, its entry side or its tubes, and is laid
// out to fill the play field; several families make two or three paths.
enum class Layout
{
    Spiral,        // a rounded rectangle winding in to the middle
    DiamondSpiral, // the same on its corner, with diagonal runs
    Rows,          // back and forth across the field, top to bottom
    Columns,       // up and down the field, left to right
    Waves,         // S-curves across the field and back
    Hook,          // down one side, along the bottom, up and into the middle
    TwinSpirals,   // two spirals side by side, mirror images
    TwinColumns,   // two serpentines, one each side
    TwinWaves,     // two S-curve lanes, one above the other
    ThreeLanes,    // three short serpentines side by side
};

// The paths of a layout, fitted into the play field.
std::vector<PathShape> MakeLayout(Layout layout, int32_t variation);

} // namespace DataGen
