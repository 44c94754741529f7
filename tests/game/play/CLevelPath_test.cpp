/*
 * Checks how a bird's position on a path turns into a place, a speed and a zone, and how the paths
 * of a level turn into a table of directions. The path calls take any object with the path fields,
 * so a small struct serves as the bird and no game is needed. Positions count in points: 2.25 lies
 * a quarter of the way from point 2 to point 3. The direction test reads its result from the
 * global PathDirectionTable, which BuildPathDirections fills.
 */
#include "game/play/CLevelData.h"
#include "game/play/PathDirections.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

// The position fields the path operations read and write.
struct Walker
{
    float x = 0;
    float y = 0;
    float pathPos = 0;
    float pathSpeed = 0;
};

CLevelPath PathOf(std::vector<CPathPoint> points, float baseSpeed = 0.3f)
{
    CLevelPath path;
    path.mPoints = std::move(points);
    path.mBaseSpeed = baseSpeed;
    return path;
}

CLevelPath StraightPath(uint32_t count)
{
    return PathOf(std::vector<CPathPoint>(count, CPathPoint{0, 0}));
}

} // namespace

// PointAt first adds the speed to pathPos, then places the bird from the sum: the whole part picks
// the segment, the fraction blends its two ends, and 18 is taken from both coordinates. Position
// 3.75 gives x = 4 + 0.75 * 4 - 18 = -11. Off the path the bird goes to (-100, -100), yet pathPos
// has still advanced.
TEST(LevelPath, PointAtPlacesBetweenPointsAndOffThePath)
{
    const CLevelPath path = PathOf({{10, 10}, {14, 10}, {0, 0}, {4, 0}, {8, 0}});
    struct Case
    {
        float position;
        float speed;
        bool on;
        float x, y;
    };
    const Case cases[] = {
        {2.0f, 0.25f, true, 1 - 18, -18},     // a quarter of the way from (0, 0) to (4, 0)
        {0.0f, 0.0f, true, 10 - 18, 10 - 18}, // speed 0 places without moving
        {-0.5f, 0.0f, true, 8 - 18, 10 - 18}, // (-1, 0) runs back along the first segment
        {-1.0f, 0.0f, false, -100, -100},     {3.75f, 0.0f, true, 7 - 18, -18},
        {4.0f, 0.0f, false, -100, -100}, // the last point is off the path already
        {1e30f, 0.0f, false, -100, -100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        Walker bird{0, 0, c.position, c.speed};
        EXPECT_EQ(path.PointAt(bird), c.on);
        EXPECT_EQ(bird.pathPos, c.position + c.speed);
        EXPECT_FLOAT_EQ(bird.x, c.x);
        EXPECT_FLOAT_EQ(bird.y, c.y);
    }
    // A path of one point has no segment, not even the one run back from its start.
    for (const float position : {0.0f, -0.5f})
    {
        Walker lonely{0, 0, position, 0};
        EXPECT_FALSE(PathOf({{5, 5}}).PointAt(lonely)) << position;
        EXPECT_FALSE(PathOf({}).PointAt(lonely)) << position;
        EXPECT_EQ(lonely.x, -100);
    }
}

TEST(LevelPath, SpeedFallsAlongThePathAndTheZonesFollowItsLength)
{
    // The speed falls in a straight line from the base speed to 0.01 over the point count: half
    // way it is 0.3 - 0.29 * 50 / 100 = 0.155.
    const CLevelPath path = PathOf(std::vector<CPathPoint>(100, CPathPoint{}), 0.3f);
    Walker bird;
    EXPECT_FLOAT_EQ(path.SpeedAt(bird), 0.3f);
    bird.pathPos = 50;
    EXPECT_FLOAT_EQ(path.SpeedAt(bird), 0.155f);
    bird.pathPos = 100;
    EXPECT_NEAR(path.SpeedAt(bird), 0.01f, 1e-6f);

    // The bound is strict: of 1300 points, position 1000 is still outside the danger zone.
    const CLevelPath long1300 = StraightPath(1300);
    bird.pathPos = 1000.0f;
    EXPECT_FALSE(long1300.IsInDanger(bird));
    bird.pathPos = 1000.1f;
    EXPECT_TRUE(long1300.IsInDanger(bird));

    const CLevelPath long1000 = StraightPath(1000);
    bird.pathPos = 900.0f;
    EXPECT_FALSE(long1000.IsNearEnd(bird));
    bird.pathPos = 900.5f;
    EXPECT_TRUE(long1000.IsNearEnd(bird));
    bird.pathPos = 99.0f;
    // In unsigned arithmetic 99 - 100 becomes a huge number, so a path this short has no near-end
    // zone.
    EXPECT_FALSE(StraightPath(99).IsNearEnd(bird)); // the difference wraps

    // The end test looks one step ahead: 998.5 + 1.5 reaches the 1000 points, 998.5 + 1.0 does
    // not.
    bird.pathPos = 998.5f;
    bird.pathSpeed = 1.5f;
    EXPECT_TRUE(long1000.IsAtEnd(bird));
    bird.pathSpeed = 1.0f;
    EXPECT_FALSE(long1000.IsAtEnd(bird));

    // Four pixels make one unit, rounded down and not towards zero: -6 / 4 = -1.5 gives -2.
    EXPECT_EQ(CLevelPath::PixelsToUnits(36), 9);
    EXPECT_EQ(CLevelPath::PixelsToUnits(38), 9);
    EXPECT_EQ(CLevelPath::PixelsToUnits(-6), -2);
    EXPECT_EQ(CLevelPath::PixelsToUnits(-1), -1);
    Walker a, b;
    a.pathPos = 2.5f;
    b.pathPos = 11.5f;
    EXPECT_EQ(BirdPathDistance(a, b), 36.0f);
}

TEST(LevelPath, DirectionTableTurnsAndMirrorsBySegment)
{
    CLevelData level;
    level.mPaths.push_back(PathOf({{0, 0}, {4, 0}, {4, 4}, {4, 0}, {0, 0}}));
    level.mPaths.push_back(PathOf({{0, 0}}));
    BuildPathDirections(level);
    ASSERT_EQ(PathDirectionTable.size(), 2u);
    const CPathDirections& d = PathDirectionTable[0];
    ASSERT_EQ(d.mAngles.size(), 5u);
    EXPECT_EQ(d.mAngles[0], 0.0f);   // level
    EXPECT_EQ(d.mAngles[1], -1.57f); // straight down
    EXPECT_EQ(d.mAngles[2], 1.57f);  // straight up
    EXPECT_EQ(d.mAngles[4], 0.0f);   // the last point has no segment
    EXPECT_EQ(d.mLeftward, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(PathDirectionTable[1].mAngles.size(), 1u);
}
