/*
 * Works out once per level the angle and the side of every path segment, so that later code can
 * look them up by path and point.
 */
#include "game/play/PathDirections.h"

#include "game/play/CLevelData.h"

#include <cmath>

namespace Vela
{

std::vector<CPathDirections> PathDirectionTable;

void BuildPathDirections(const CLevelData& level)
{
    // The single-precision 1.57, not a quarter turn.
    constexpr float kTurn = 1.57f;
    // Replacing the whole table drops the records of the former level. It keeps its size during
    // the loop, so the reference taken below stays valid.
    PathDirectionTable.assign(level.mPaths.size(), CPathDirections());
    for (size_t j = 0; j < level.mPaths.size(); ++j)
    {
        const std::vector<CPathPoint>& points = level.mPaths[j].mPoints;
        CPathDirections& directions = PathDirectionTable[j];
        directions.mAngles.assign(points.size(), 0.0f);
        directions.mLeftward.assign(points.size(), false);
        // Written as k + 1 < size because size - 1 would wrap round for an empty path.
        for (size_t k = 0; k + 1 < points.size(); ++k)
        {
            const CPathPoint& p = points[k];
            const CPathPoint& q = points[k + 1];
            // A step of (10, 10) gives atan(1) - 1.57, about -0.785; a step of (10, -10) gives
            // about 0.785. Level segments match neither branch, which avoids a division by zero:
            // they keep 0, and only mLeftward tells their two directions apart.
            if (p.mY < q.mY)
                directions.mAngles[k] = std::atan((q.mX - p.mX) / (q.mY - p.mY)) - kTurn;
            else if (p.mY > q.mY)
                directions.mAngles[k] = std::atan((q.mX - p.mX) / (q.mY - p.mY)) + kTurn;
            directions.mLeftward[k] = p.mX > q.mX;
        }
    }
}

} // namespace Vela
