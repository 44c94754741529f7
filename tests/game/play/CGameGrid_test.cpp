/*
 * Checks the board of bird rows: how it is built, which free cell a shot takes beside the bird it
 * touches, and what then matches, drops, is painted or blown up. Most tests draw a board as
 * strings, make a shot at an offset from one of its birds, hand both to InsertShotBird, and
 * compare the board drawn back as strings, the score and the marks left on the birds. The strings
 * run from the top row down while row 0 is the bottom one, so the last string is row 0.
 * GridMatchCount, LevelStats and PlayFlyingBirds are shared with the game outside the CGame
 * object.
 */
#include "tests/game/play/GridFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

using Grid = GridTest;

// Row 0 lies at y 223 and each higher row 32 less, so row 7 is at 223 - 224 = -1. Rows made at an
// even count have pathIndex 2 and start at x0; those made at an odd count have pathIndex 1 and
// start 16, half a bird, further right.
TEST_F(Grid, TheStartingRowsLieEightDeepAndShiftInTurn)
{
    CGame& game = *mG;
    ASSERT_EQ(game.mGridRows.size(), 8u);
    EXPECT_EQ(game.mRowCounter, 8);
    const float x0 = static_cast<float>(game.mLeftPole[0] + 67);
    for (int32_t r = 0; r < 8; ++r)
    {
        const CBird& first = At(r, 0);
        EXPECT_EQ(first.y, 223.0f - 32.0f * static_cast<float>(r)) << r;
        EXPECT_EQ(first.pathIndex, r % 2 == 0 ? 2 : 1) << r;
        EXPECT_EQ(first.x, x0 + (r % 2 == 0 ? 0.0f : 16.0f)) << r;
        EXPECT_EQ(At(r, 14).x, first.x + 14 * 32.0f);
        EXPECT_EQ(first.state, CBird::kOnBoard);
        EXPECT_EQ(first.width, 32.0f);
    }
    for (const auto& row : game.mGridRows)
    {
        ASSERT_EQ(row.size(), 15u);
        for (const CBird& bird : row)
            EXPECT_TRUE(std::count(game.colorsInPlay.begin(), game.colorsInPlay.end(), bird.color));
    }

    // A new top row comes in above the field, shifted by the number of rows made.
    game.AddGridRows(false);
    ASSERT_EQ(game.mGridRows.size(), 9u);
    EXPECT_EQ(game.mRowCounter, 9);
    EXPECT_EQ(At(8, 0).y, -32.0f);
    EXPECT_EQ(At(8, 0).pathIndex, 2) << "row counter 8 is even: unshifted";
    game.AddGridRows(false);
    EXPECT_EQ(At(9, 0).pathIndex, 1);
}

// Row 1 is "1." and row 0 is "c2". A falling bird still has its entry in the row, yet its cell
// must read as empty; a coin reads as placed. One step past an edge of the two-by-two board reads
// as outside.
TEST_F(Grid, CellsReadOutsideEmptyAndPlaced)
{
    Draw({"1.", "c2"});
    At(0, 1).state = CBird::kFalling;
    struct Case
    {
        int32_t r, c;
        uint8_t state;
    } cases[] = {{1, 0, CGame::kCellPlaced},   {1, 1, CGame::kCellEmpty},
                 {0, 0, CGame::kCellPlaced},   {0, 1, CGame::kCellEmpty},
                 {-1, 0, CGame::kCellOutside}, {2, 0, CGame::kCellOutside},
                 {0, -1, CGame::kCellOutside}, {0, 2, CGame::kCellOutside}};
    for (const Case& k : cases)
        EXPECT_EQ(mG->GridCellState(k.r, k.c), k.state) << k.r << "," << k.c;
}

// The sides expected here are 1 left, 2 below left, 3 below right and 4 right. A level touch wants
// the cell beside the bird, then the one below on that side, then the other one below. At (1, 2)
// from the right, (1, 3) and (0, 3) are taken, so the answer is 2.
TEST_F(Grid, AShotTakesTheSideOfTheBirdItTouches)
{
    // Bottom row unshifted (type 2), the row above shifted (type 1).
    Draw({"....", "1111", "1.11"});
    struct Case
    {
        const char* what;
        int32_t r, c;
        float dx, dy;
        int32_t side;
    } cases[] = {
        {"level on the right, the right cell free", 0, 0, 20, 5, 4},
        {"level on the left, the left cell free", 0, 2, -20, 5, 1},
        {"level on the right, the cells right and below right taken", 1, 2, 20, 5, 2},
        {"level on the right, the cell below right free", 1, 0, 20, 5, 3},
        {"level on the left, the cell below left free", 1, 1, -20, 5, 2},
        {"level on the left, the cells left and below left taken", 1, 2, -20, 5, 3},
        {"below on the right", 1, 1, 10, 20, 3},
        {"below on the left", 1, 1, -10, 20, 2},
        {"rightmost of a shifted row from the right", 1, 3, 10, 5, 2},
        {"leftmost of an unshifted row from the left", 0, 0, -10, 5, 3},
        {"straight below", 1, 1, 0, 30, 3},
    };
    for (const Case& k : cases)
    {
        const CBird shot = ShotBy(At(k.r, k.c), k.dx, k.dy, 5);
        EXPECT_EQ(mG->GridSideOf(k.r, k.c, shot), k.side) << k.what;
    }
    CBird lost = ShotBy(At(0, 0), 0, 0, 5);
    // No comparison with a NaN holds, so no side is chosen; side 0 must make InsertShotBird return
    // false and leave the shot in flight.
    lost.x = std::nanf("");
    EXPECT_EQ(mG->GridSideOf(0, 0, lost), 0) << "a position that does not compare";
    EXPECT_FALSE(mG->InsertShotBird(0, 0, lost)) << "flies on";
}

// The shot settles below right of (1, 1), in (0, 2), and makes three of colour 2 with (1, 0) and
// (1, 1). The 3 in (0, 0) hung from (1, 0) alone and drops. That gives 300 for the group and 200
// for the drop.
TEST_F(Grid, ThreeOfAColourFallAndLooseBirdsDrop)
{
    CGame& game = *mG;
    // Row 1 is shifted: its bird (1, 1) has (0, 1) and (0, 2) below it.
    Draw({"1111", "22..", "3..."});
    // The combo before the shot enters the score, so it has to start from a known value.
    game.mCombo = 0;
    CBird shot = ShotBy(At(1, 1), 10, 20, 2);
    ASSERT_TRUE(game.InsertShotBird(1, 1, shot));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"1111", "....", "...."}))
        << "the pair and the shot go, the bird hanging from them drops";
    EXPECT_EQ(game.mScore, 300.0f + 200.0f);
    EXPECT_EQ(game.mCombo, 1);
    EXPECT_EQ(LevelStats.mBestCombo, 1);
    EXPECT_EQ(LevelStats.mBestChain, 1) << "birds dropped";
    EXPECT_EQ(PlayFlyingBirds.Count(), 1) << "the dropped bird flies away";
    EXPECT_EQ(At(0, 0).state, CBird::kDropped);
    for (const auto& row : game.mGridRows)
    {
        for (const CBird& bird : row)
            EXPECT_FALSE(bird.hasBehind) << "reached bytes are cleared again";
    }
    EXPECT_EQ(game.preferredColors, std::vector<int32_t>{}) << "nothing left in the bottom row";

    // The next match carries the combo.
    Draw({"1111", "22..", "...."});
    CBird next = ShotBy(At(1, 1), 10, 20, 2);
    ASSERT_TRUE(game.InsertShotBird(1, 1, next));
    // Both group scores fit (combo before the shot + birds) * 100: first (0 + 3) * 100 = 300, now
    // (1 + 3) * 100 = 400. Nothing drops this time.
    EXPECT_EQ(game.mScore, 500.0f + (1 + 3) * 100.0f);
    EXPECT_EQ(game.mCombo, 2);
}

// With the top row counted, the shot would belong to a group of six. Leaving that row out makes it
// a pair, which stays, scores nothing and sets the combo back from 4 to 0.
TEST_F(Grid, APairOnlyRipplesAndTheTopRowNeverJoins)
{
    CGame& game = *mG;
    Draw({"1111", "1...", "...."});
    game.mCombo = 4;
    // Level to the right of (1, 0): the shot joins it and touches two top-row birds.
    CBird shot = ShotBy(At(1, 0), 20, 5, 1);
    ASSERT_TRUE(game.InsertShotBird(1, 0, shot));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"1111", "11..", "...."}));
    EXPECT_EQ(game.mScore, 0.0f);
    EXPECT_EQ(game.mCombo, 0);
    EXPECT_FALSE(At(1, 0).hasAhead) << "the group search's marks are cleared";
    EXPECT_EQ(At(1, 0).animMode, 1) << "the neighbour shakes";
    EXPECT_EQ(At(1, 0).frame, 7);
    EXPECT_EQ(At(2, 3).frame, 5) << "farther birds shake less";
    GridMatchCount = 0;
    EXPECT_EQ(game.FindConnectedGrid(2, 0, 2), 0) << "a search in the top row finds nothing";
    EXPECT_EQ(GridMatchCount, 0);
}

TEST_F(Grid, CoinsAreCollectedByShotsAndFallWhenLoose)
{
    CGame& game = *mG;
    Draw({"1111", "c...", "...."});
    CBird shot = ShotBy(At(1, 0), 0, 20, 3);
    ASSERT_TRUE(game.InsertShotBird(1, 0, shot));
    EXPECT_EQ(LevelStats.mCoins, 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"1111", "....", "...."}))
        << "the shot is used up without attaching";

    // A loose coin falls by itself and is not counted among the dropped birds.
    Draw({"1...", "2..c", "3.4."});
    // The fill from the top must run first: it marks the birds that are still held, and the drop
    // then takes those without a mark.
    game.FloodFillTop();
    EXPECT_EQ(game.DropLooseGridBirds(), 1);
    EXPECT_EQ(At(1, 3).state, CBird::kFalling);
    EXPECT_LE(At(1, 3).vy, 0.0f);
    EXPECT_EQ(At(0, 2).state, CBird::kDropped);
    EXPECT_EQ(At(0, 0).state, CBird::kOnBoard) << "held through (1, 0)";
    EXPECT_EQ(game.mScore, 0.0f) << "the caller scores the drop";
}

// Side 2 of (0, 1) lies below the last row, so a row is inserted at index 0 and the older rows
// each move up one index.
TEST_F(Grid, AShotBelowTheBottomRowMakesANewRow)
{
    CGame& game = *mG;
    Draw({"1111", "2222"});
    CBird shot = ShotBy(At(0, 1), -10, 20, 3);
    // A copy is needed, because after the insertion At(0, 1) names a cell of the new row.
    const CBird above = At(0, 1);
    ASSERT_TRUE(game.InsertShotBird(0, 1, shot));
    ASSERT_EQ(game.mGridRows.size(), 3u);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"1111", "2222", "3..."}));
    EXPECT_EQ(At(0, 0).pathIndex, 1) << "below an unshifted row";
    EXPECT_EQ(At(0, 0).x, above.x - 16);
    EXPECT_EQ(At(0, 0).y, above.y + 32);
    EXPECT_EQ(game.mGridRows[0].size(), 4u) << "as long as the other rows";
}

TEST_F(Grid, SpecialShotsInTheGrid)
{
    CGame& game = *mG;
    // A rainbow takes the colour of the bird it hits and removes even a pair.
    Draw({"1111", "2...", "...."});
    CBird rainbow = ShotBy(At(1, 0), 20, 5, 6, CBird::kRainbow);
    ASSERT_TRUE(game.InsertShotBird(1, 0, rainbow));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"1111", "....", "...."}));
    EXPECT_EQ(game.mScore, 200.0f);

    // A colour bomb paints the groups around its cell and removes nothing.
    Draw({"1111", "2.33", "44.5"});
    // The bomb's cell is (1, 1). Its neighbours (1, 2) and (0, 1) belong to the groups 33 and 44,
    // which take colour 2 from the bird that was hit, not the shot's own 6. The 5 in (0, 3) does
    // not touch that cell and stays.
    CBird paint = ShotBy(At(1, 0), 20, 5, 6, CBird::kColorBomb);
    ASSERT_TRUE(game.InsertShotBird(1, 0, paint));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"1111", "2.22", "22.5"}))
        << "every neighbouring group below the top row takes colour 2; the cell stays empty";
    EXPECT_EQ(game.mScore, 200.0f);

    // A rocket takes one bird per touch and is spent at its fifth.
    Draw({"11111111", "22222222", "........"});
    // The rocket's colour serves as its touch counter, so it starts at 0.
    CBird rocket = ShotBy(At(1, 0), 0, 20, 0, CBird::kRocket);
    for (int32_t hit = 1; hit <= 5; ++hit)
    {
        const bool spent = game.InsertShotBird(1, hit - 1, rocket);
        EXPECT_EQ(spent, hit == 5) << hit;
        EXPECT_EQ(rocket.color, hit);
        EXPECT_EQ(At(1, hit - 1).state, CBird::kDropped);
    }
    // The other rocket flies on and turns into a bomb after its seventh touch.
    Draw({"11111111", "22222222", "........"});
    CBird other = ShotBy(At(1, 0), 0, 20, 0, CBird::kRocketBomb);
    for (int32_t hit = 1; hit <= 7; ++hit)
        EXPECT_FALSE(game.InsertShotBird(1, hit - 1, other)) << hit;
    EXPECT_EQ(other.kind, CBird::kBomb);
}

// Seen from (1, 0), the bird (1, 2) is 64 px away and (1, 3) is 96. In the row above, (2, 2) is 48
// across and 32 up, about 58 px, while (2, 3) is 80 across, about 86 px and just out of reach. The
// bird at the centre counts too.
TEST_F(Grid, ABombTakesTheBirdsWithinItsReach)
{
    CGame& game = *mG;
    // Rows and columns 32 px apart, the rows shifted by 16 px in turn.
    Draw({"11111", "22222", "....."});
    GridMatchCount = 0;
    EXPECT_EQ(game.ExplodeAt(At(1, 0)), 6) << "(1, 0..2) and (2, 0..2), within 84 px";
    EXPECT_EQ(GridMatchCount, 6);
    EXPECT_EQ(At(1, 0).state, CBird::kOnBoard) << "the blast only collects";
    EXPECT_EQ(Played(SOUND_BOMB), 1);

    CBird far = At(1, 0);
    far.y += 400;
    GridMatchCount = 0;
    EXPECT_EQ(game.ExplodeAt(far), 0);

    // A bomb shot removes them and scores a hundred each.
    Draw({"11111", "22222", "....."});
    // The bomb settles in (0, 4). Within 84 px are (1, 2), (1, 3), (1, 4), (2, 3) and (2, 4); with
    // its own copy that makes six, hence 600.
    CBird bomb = ShotBy(At(1, 4), 0, 20, 0, CBird::kBomb);
    ASSERT_TRUE(game.InsertShotBird(1, 4, bomb));
    EXPECT_EQ(Picture(), (std::vector<std::string>{"111..", "22...", "....."}))
        << "the blast from the bomb's cell below (1, 4), its own copy included";
    EXPECT_EQ(game.mScore, 600.0f);
}

} // namespace
