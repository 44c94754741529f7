#pragma once

#include <cstdint>

namespace Vela
{

// The arcade grid's cells, shared by its searches and the shot that lands in it.
inline constexpr float kGridCellSize = 32;
// The rows a level starts with, from the bottom row's y up a cell apart: the top one lies
// at y -1, behind the HUD, from where the rows come in.
inline constexpr int32_t kGridInitialRows = 8;
inline constexpr float kGridBottomRowY = 223;
// Points for each bird that falls loose from the grid.
inline constexpr int32_t kGridDropPoints = 200;

// The neighbours of a cell by its row type (1 shifted, 2 unshifted), in the colour bomb's
// order: the same row, the row above, the row below, as (row, column) steps.
inline constexpr int32_t kGridNeighbours[2][6][2] = {
    {{0, -1}, {0, 1}, {1, 0}, {1, 1}, {-1, 0}, {-1, 1}},
    {{0, -1}, {0, 1}, {1, -1}, {1, 0}, {-1, -1}, {-1, 0}},
};

inline const int32_t (&GridNeighboursOf(int32_t rowType))[6][2]
{
    return kGridNeighbours[rowType == 1 ? 0 : 1];
}

// The row type of the cell a neighbour step reaches: rows alternate.
inline int32_t GridRowTypeAfter(const int32_t (&step)[2], int32_t rowType)
{
    if (step[0] == 0)
        return rowType;
    return rowType == 1 ? 2 : 1;
}

} // namespace Vela
