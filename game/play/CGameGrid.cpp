/*
 * Answers which arcade birds form a colour group, which still hang from the top, and where new
 * rows go. mGridRows runs from the bottom up: index 0 is the lowest row and back() the top one.
 * The searches leave marks on the birds: hasAhead for one already taken into a group, hasBehind
 * for one joined to the top. For a shot, FindConnectedGrid fills GridMatchList, FloodFillGrid then
 * marks what hangs, and DropLooseGridBirds releases the unmarked and clears hasBehind, so the
 * marking has to come before the drop.
 */
#include "game/play/CGame.h"

#include "framework/app/MersenneTwister.h"
#include "game/play/BirdColorTable.h"
#include "game/play/CFlyingBonusList.h"
#include "game/play/CLevelVariant.h"
#include "game/play/GridGeometry.h"
#include "game/play/PlayState.h"

#include <algorithm>

// The hexagonal grid of the arcade mode: its cells and neighbours, the group and anchor
// searches, the drop of loose birds and the making of rows.

namespace Vela
{

namespace
{

constexpr float kNewRowY = -32;

} // namespace

// Neighbour positions are computed without regard to the edges, so the searches ask here before
// they index a row. A bird in a state other than kOnBoard counts as an empty cell, although its
// CBird is still stored.
uint8_t CGame::GridCellState(int32_t row, int32_t column) const
{
    if (row < 0 || column < 0 || column > mLastColumn ||
        static_cast<size_t>(row) >= mGridRows.size())
        return kCellOutside;
    const std::vector<CBird>& cells = mGridRows[static_cast<size_t>(row)];
    // A row may be shorter than mLastColumn + 1, so its own length is checked too.
    if (static_cast<size_t>(column) >= cells.size())
        return kCellOutside;
    return cells[static_cast<size_t>(column)].state == CBird::kOnBoard ? kCellPlaced : kCellEmpty;
}

// Depth-first search that appends to GridMatchList and returns how many birds it added. The caller
// resets GridMatchCount first, and clears hasAhead on birds that stay in the grid. The starting
// cell is checked only for being inside, not for being placed.
int32_t CGame::FindConnectedGrid(int32_t row, int32_t column, int32_t rowType)
{
    // The top row does not join a group, so a search that reaches it stops there.
    if (GridCellState(row, column) == kCellOutside ||
        static_cast<size_t>(row) + 1 == mGridRows.size())
        return 0;
    CBird& bird = mGridRows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // A full list ends the search: the birds beyond it stay in the grid.
    if (bird.kind == CBird::kCoin || GridMatchCount >= kGridMatchListSize)
        return 0;
    GridMatchList[GridMatchCount++] = &bird;
    // Marked before the recursion; otherwise two neighbours of one colour would call each other
    // and list themselves repeatedly.
    bird.hasAhead = true;
    int32_t found = 1;
    for (const auto& step : GridNeighboursOf(rowType))
    {
        const int32_t r = row + step[0];
        const int32_t c = column + step[1];
        if (GridCellState(r, c) != kCellPlaced)
            continue;
        const CBird& next = mGridRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (next.hasAhead || next.color != bird.color)
            continue;
        found += FindConnectedGrid(r, c, GridRowTypeAfter(step, rowType));
    }
    return found;
}

// Marks the placed birds that can be reached from this cell, whatever their colour or kind. The
// recursion can go as deep as there are birds in the grid.
void CGame::FloodFillGrid(int32_t row, int32_t column, int32_t rowType)
{
    if (GridCellState(row, column) == kCellOutside)
        return;
    CBird& bird = mGridRows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (bird.hasBehind)
        return;
    bird.hasBehind = true;
    for (const auto& step : GridNeighboursOf(rowType))
    {
        const int32_t r = row + step[0];
        const int32_t c = column + step[1];
        if (GridCellState(r, c) == kCellPlaced)
            FloodFillGrid(r, c, GridRowTypeAfter(step, rowType));
    }
}

// Picks the free side of the bird for the shot: 1 left, 4 right, 2 below left, 3 below right. Row
// and column must name an existing cell, as they are used unchecked.
int32_t CGame::GridSideOf(int32_t row, int32_t column, const CBird& shot) const
{
    const CBird& bird = mGridRows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // A shifted row stands 16 pixels to the right. Column 3 of a shifted row therefore rests on
    // columns 3 and 4 below, and column 3 of an unshifted row on columns 2 and 3.
    const bool shifted = bird.pathIndex == 1;
    const int32_t belowLeft = shifted ? column : column - 1;
    const int32_t belowRight = shifted ? column + 1 : column;
    const bool level = shot.y < bird.y + 11.313f;
    if (bird.x <= shot.x)
    {
        // Nothing lies to the right of the last column, and a shifted row has no cell below right
        // there either, hence 2. Column 0 mirrors this further down.
        if (column == mLastColumn)
            return shifted ? 2 : 3;
        if (!level)
            return 3;
        if (GridCellState(row, column + 1) == kCellEmpty)
            return 4;
        return GridCellState(row - 1, belowRight) == kCellEmpty ? 3 : 2;
    }
    if (bird.x > shot.x)
    {
        if (column == 0)
            return shifted ? 2 : 3;
        if (!level)
            return 2;
        if (GridCellState(row, column - 1) == kCellEmpty)
            return 1;
        return GridCellState(row - 1, belowLeft) == kCellEmpty ? 2 : 3;
    }
    return 0;
}

// Returns the number of dropped birds without the coins; the caller turns it into points. Without
// a marking pass just before, the whole grid would come down.
int32_t CGame::DropLooseGridBirds()
{
    int32_t dropped = 0;
    for (std::vector<CBird>& cells : mGridRows)
    {
        for (CBird& bird : cells)
        {
            if (bird.state == CBird::kOnBoard && !bird.hasBehind)
            {
                if (bird.kind == CBird::kCoin)
                {
                    // A loose coin falls on its own, outside the count.
                    bird.state = CBird::kFalling;
                    // The sideways speed is 0 to 1.8 either way, and the upward start 0 to 3, as y
                    // grows downward.
                    const float speed = static_cast<float>(Rand() % 10) * 0.2f;
                    bird.vx = Rand() % 2 == 0 ? speed : -speed;
                    bird.vy = -(static_cast<float>(Rand() % 10) * 0.33333334f);
                }
                else
                {
                    bird.state = CBird::kDropped;
                    // Birds beyond the list's size are still dropped and counted, but get no
                    // falling figure below.
                    if (dropped < kDropListSize)
                        mDropList[dropped] = &bird;
                    ++dropped;
                }
            }
            bird.hasBehind = false;
        }
    }
    if (dropped > 0)
    {
        const int32_t listed = std::min(dropped, kDropListSize);
        for (int32_t i = 0; i < listed; ++i)
            PlayFlyingBirds.SpawnReleased(mDropList[i]->x, mDropList[i]->y, mDropList[i]->color);
        mScorePopups.SpawnAtBird(dropped * kGridDropPoints, 2, CScorePopupList::kChainReaction,
                                 mDropList[0]);
        LevelStats.mBestChain += dropped;
    }
    return dropped;
}

void CGame::AddGridRows(bool initial)
{
    const int32_t poleWidth = mLeftPole[1];
    // Integer halves: a pole 40 wide at x 10 gives 10 + 20 + 10 - 8 = 32 for column 0.
    const int32_t x0 = mLeftPole[0] + poleWidth / 2 + poleWidth / 4 - 8;
    const int32_t interval = CurrentVariant().mBonusInterval;
    // A bonus bird comes one row in the interval; without an interval, never.
    const auto bonusDrawn = [interval]() { return interval > 0 && Rand() % interval == 0; };
    // Gives 0 to mLastColumn - 1; the test avoids a remainder by zero.
    const auto bonusColumn = [this]() { return mLastColumn > 0 ? Rand() % mLastColumn : 0; };
    const auto makeRow = [&](float y, bool shifted)
    {
        std::vector<CBird> cells(static_cast<size_t>(mLastColumn + 1));
        for (int32_t c = 0; c <= mLastColumn; ++c)
        {
            CBird& bird = cells[static_cast<size_t>(c)];
            bird.x = static_cast<float>(32 * c + x0 + (shifted ? 16 : 0));
            bird.y = y;
            bird.pathIndex = shifted ? 1 : 2;
            bird.color = PickLevelColor();
            if (std::find(colorsInPlay.begin(), colorsInPlay.end(), bird.color) ==
                colorsInPlay.end())
                colorsInPlay.push_back(bird.color);
            bird.width = kGridCellSize;
            bird.height = kGridCellSize;
            bird.state = CBird::kOnBoard;
        }
        return cells;
    };

    if (initial)
    {
        mGridRows.clear();
        for (int32_t k = 0; k < kGridInitialRows; ++k)
        {
            mGridRows.push_back(
                makeRow(kGridBottomRowY - kGridCellSize * static_cast<float>(k), k % 2 != 0));
            if (bonusDrawn())
            {
                CBird& bird = mGridRows.back()[static_cast<size_t>(bonusColumn())];
                bird.kind = PickBonusType();
                bird.glowColor = BirdColor(bird.color);
            }
        }
        mRowCounter = kGridInitialRows;
        return;
    }
    // The shift follows mRowCounter and not the number of rows, because a shot can insert a row at
    // the bottom, which would upset the alternation at the top.
    std::vector<CBird> row = makeRow(kNewRowY, mRowCounter % 2 != 0);
    // The bonus goes to the row under the present top one, which needs two rows to exist.
    if (mGridRows.size() >= 2 && bonusDrawn())
        mGridRows[mGridRows.size() - 2][static_cast<size_t>(bonusColumn())].kind = PickBonusType();
    ++mRowCounter;
    mGridRows.push_back(std::move(row));
}

} // namespace Vela
