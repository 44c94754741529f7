/*
 * Settles a shot against one grid bird. GridSideOf names the side, a shot other than a rocket or
 * colour bomb is copied into the cell there, and the shot's kind decides how GridMatchList is
 * filled. A group of three, or a special shot, scores and removes the listed birds, after which
 * FloodFillTop and DropLooseGridBirds bring down what lost its hold. A plain shot that matches
 * less stays and resets the combo.
 */
#include "game/play/CGame.h"

#include "framework/app/MersenneTwister.h"
#include "game/play/GridGeometry.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/shell/GameResources.h"

#include <algorithm>
#include <iterator>

// A shot that touched a grid bird: where it attaches, what it removes, what it scores and
// what falls after it.

namespace Vela
{

namespace
{

// Both limits are compared with shot.color, which a rocket uses as its count of hits.
constexpr int32_t kRocketHits = 5;
constexpr int32_t kRocketBombHits = 7;
constexpr int32_t kRippleReach = 8;

// Addresses, so that the id is read when the sound is played and not when the table is built.
const int32_t* const kMatchSounds[3] = {&SOUND_SL0_0, &SOUND_SL0_1, &SOUND_SL0_2};
const int32_t* const kMissSounds[3] = {&SOUND_INTER_0, &SOUND_INTER_1, &SOUND_INTER_2};

// A failed shot shakes the birds around it, the nearest the most.
void Ripple(CBird& bird, const CBird& shot)
{
    // Reach is in squared pixels and has to ascend, since the first ring that fits wins. A squared
    // distance of 5000 passes 1568 and 4704 and gets frame 3, idle 8; from 18816 on the bird is
    // left as it was.
    static constexpr struct
    {
        float reach;
        int32_t frame;
        int32_t idle;
    } kRings[] = {{1568, 7, 0}, {4704, 5, 4}, {9408, 3, 8}, {18816, 2, 12}};
    const float q = bird.SquaredDistanceTo(shot);
    for (const auto& ring : kRings)
    {
        if (q < ring.reach)
        {
            bird.frame = ring.frame;
            bird.idleCounter = ring.idle;
            bird.animMode = 1;
            return;
        }
    }
}

} // namespace

// Row and column must name an existing cell. The shot itself is changed: position, row type,
// colour, and for a rocket bomb its kind. False means that it found no place or is a rocket that
// goes on.
bool CGame::InsertShotBird(int32_t row, int32_t column, CBird& shot)
{
    CBird* hit = &mGridRows[static_cast<size_t>(row)][static_cast<size_t>(column)];

    // The coin leaves an empty cell. A plain shot is used up by it, while other kinds carry on
    // from that cell.
    if (hit->kind == CBird::kCoin)
    {
        CollectGold(static_cast<int32_t>(hit->x), static_cast<int32_t>(hit->y));
        hit->kind = CBird::kPlain;
        hit->state = CBird::kDropped;
        if (shot.kind == CBird::kPlain)
        {
            // Birds may have hung by the coin alone, so the hold on the top is worked out again.
            FloodFillTop();
            AddScore(DropLooseGridBirds() * kGridDropPoints);
            return true;
        }
    }

    const int32_t side = GridSideOf(row, column, shot);
    if (side == 0)
        return false;
    // Done before the shot is copied and searched, so it counts as part of the group it touched.
    if (shot.kind == CBird::kRainbow)
        shot.color = hit->color;

    int32_t targetRow = row;
    int32_t targetColumn = column;
    int32_t rowType = hit->pathIndex;
    if (!CBird::IsRocketKind(shot.kind))
    {
        const bool shifted = hit->pathIndex == 1;
        float x = hit->x;
        float y = hit->y;
        // The row below has the other shift. From a shifted bird in column 3, side 3 leads to
        // column 4 and side 2 to column 3; from an unshifted one, to 3 and 2. The edge columns are
        // held inside the grid.
        if (side == 2 || side == 3)
        {
            targetRow = row - 1;
            rowType = shifted ? 2 : 1;
            y += kGridCellSize;
            x += side == 3 ? 16.0f : -16.0f;
            if (side == 3 && shifted)
                targetColumn = column == mLastColumn ? column : column + 1;
            else if (side == 2 && !shifted)
                targetColumn = column == 0 ? 0 : column - 1;
        }
        else
        {
            targetColumn = side == 1 ? column - 1 : column + 1;
            x += side == 1 ? -kGridCellSize : kGridCellSize;
        }
        shot.x = x;
        shot.y = y;
        shot.pathIndex = rowType;
        // The shot hangs below row 0. Inserting at the front raises the index of each existing row
        // by one, so row and hit have to be brought up to date.
        if (targetRow < 0)
        {
            targetRow = 0;
            if (shot.kind != CBird::kColorBomb)
            {
                // A new bottom row under the grid, empty but for the shot.
                mGridRows.insert(mGridRows.begin(),
                                 std::vector<CBird>(static_cast<size_t>(mLastColumn + 1)));
                ++row;
                hit = &mGridRows[static_cast<size_t>(row)][static_cast<size_t>(column)];
            }
        }
        // Rows of another length than the grid's (a damaged saved game) take no shot.
        if (GridCellState(targetRow, targetColumn) == kCellOutside)
            return false;
        if (shot.kind != CBird::kColorBomb)
            mGridRows[static_cast<size_t>(targetRow)][static_cast<size_t>(targetColumn)] = shot;
    }

    // ExplodeAt and FindConnectedGrid append to the list, so it must start empty.
    GridMatchCount = 0;
    std::fill(std::begin(GridMatchList), std::end(GridMatchList), nullptr);
    int32_t found = 0;
    if (shot.kind == CBird::kBomb)
    {
        found = ExplodeAt(shot);
    }
    else if (CBird::IsRocketKind(shot.kind))
    {
        if (shot.color == 0)
            PlayGameSound(SOUND_FENIX);
        ++shot.color;
        GridMatchList[GridMatchCount++] = hit;
        found = 1;
    }
    else if (shot.kind == CBird::kColorBomb)
    {
        PlayGameSound(SOUND_RECOLOR_FENIX_TR);
        for (const auto& step : GridNeighboursOf(rowType))
        {
            const int32_t r = targetRow + step[0];
            const int32_t c = targetColumn + step[1];
            if (GridCellState(r, c) != kCellPlaced)
                continue;
            // Emptied for each neighbour, as each group is recoloured and unmarked on its own.
            // Nothing is removed or scored on this path.
            GridMatchCount = 0;
            FindConnectedGrid(r, c, GridRowTypeAfter(step, rowType));
            for (int32_t i = 0; i < GridMatchCount; ++i)
            {
                GridMatchList[i]->color = hit->color;
                GridMatchList[i]->hasAhead = false;
            }
        }
        GridMatchCount = 0;
        return true;
    }
    else
    {
        found = FindConnectedGrid(targetRow, targetColumn, rowType);
    }

    // Special shots score however few birds they took. A plain shot that finds 3 birds at combo 2
    // earns (2 + 3) * 100 = 500, and the combo becomes 3; a bomb that takes 6 earns 600.
    if (found > 2 || shot.kind != CBird::kPlain)
    {
        PlayGameSound(*kMatchSounds[Rand() % 3]);
        int32_t points = found * 100;
        int32_t number = 0;
        if (shot.kind == CBird::kPlain)
        {
            points = (mCombo + found) * 100;
            number = mCombo;
        }
        mScorePopups.SpawnAtBird(points, number, CScorePopupList::kPlainPoints, &shot);
        AddScore(points);
        ++mCombo;
        if (mCombo > LevelStats.mBestCombo)
            LevelStats.mBestCombo = mCombo;
        // GridMatchCount is read on each pass, so birds appended while a bonus is applied would be
        // handled too.
        for (int32_t i = 0; i < GridMatchCount; ++i)
        {
            CBird& bird = *GridMatchList[i];
            if (bird.kind == CBird::kCoin)
            {
                CollectGold(static_cast<int32_t>(bird.x), static_cast<int32_t>(bird.y));
                bird.kind = CBird::kPlain;
            }
            else if (bird.kind != CBird::kPlain)
            {
                ApplyBirdBonus(bird);
            }
            ShedFeathers(bird);
            bird.state = CBird::kDropped;
        }
        // Only after the whole list is kDropped, because the marking walks through placed birds
        // and would otherwise still hang others from the removed ones.
        FloodFillTop();
        AddScore(DropLooseGridBirds() * kGridDropPoints);
        RebuildModeLists();
    }
    else
    {
        PlayGameSound(*kMissSounds[Rand() % 3]);
        mCombo = 0;
        // These birds stay; with the mark left on, the next search would pass them over.
        for (int32_t i = 0; i < GridMatchCount; ++i)
            GridMatchList[i]->hasAhead = false;
        EmitFeathers(shot.x, shot.y, shot.color);
        // The square may reach past the grid, as GridCellState filters out such cells.
        for (int32_t r = targetRow - kRippleReach; r <= targetRow + kRippleReach; ++r)
        {
            for (int32_t c = targetColumn - kRippleReach; c <= targetColumn + kRippleReach; ++c)
            {
                if (GridCellState(r, c) == kCellPlaced)
                    Ripple(mGridRows[static_cast<size_t>(r)][static_cast<size_t>(c)], shot);
            }
        }
    }

    // Its seventh hit turns it into a bomb, and it still reports false, so the next bird it
    // touches sets off the blast.
    if (shot.kind == CBird::kRocketBomb)
    {
        if (shot.color == kRocketBombHits)
            shot.kind = CBird::kBomb;
        return false;
    }
    if (shot.kind == CBird::kRocket)
        return shot.color >= kRocketHits;
    return true;
}

// Each placed bird of the top row is an anchor. If that row holds none, nothing gets marked and
// the next drop takes the whole grid.
void CGame::FloodFillTop()
{
    if (mGridRows.empty())
        return;
    const int32_t top = static_cast<int32_t>(mGridRows.size()) - 1;
    const std::vector<CBird>& cells = mGridRows.back();
    for (size_t c = 0; c < cells.size(); ++c)
    {
        if (cells[c].state == CBird::kOnBoard)
            FloodFillGrid(top, static_cast<int32_t>(c), cells[c].pathIndex);
    }
}

} // namespace Vela
