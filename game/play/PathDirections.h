#pragma once

#include <cstdint>
#include <vector>

namespace Vela
{

class CLevelData;

// How the birds on one path turn: for each point, the angle of the segment
// to the next point (radians) and whether that segment runs leftward. The
// last point's entries stay 0 and false.
struct CPathDirections
{
    std::vector<float> mAngles;
    std::vector<bool> mLeftward;
};

// One record per path of the current level, in path order.
extern std::vector<CPathDirections> PathDirectionTable;

// Rebuilds PathDirectionTable for the paths of the level.
void BuildPathDirections(const CLevelData& level);

} // namespace Vela
