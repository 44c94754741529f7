#pragma once

#include "game/play/CFlyingBonusList.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Vela::Testing
{

constexpr float kGridBottomY = 300;

// An arcade level whose grid is replaced by a small drawn one.
class GridTest : public PlayScreenTest
{
protected:
    CGame* mG = nullptr;

    void SetUp() override
    {
        mG = &StartedGame(CGame::kArcade, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
        mApp->TakePlayed();
    }

    // Rows drawn top row first: a digit is a placed bird of that colour, 'c' a coin bird,
    // '.' an empty cell. The bottom row has the given row type; the rows above alternate.
    void Draw(const std::vector<std::string>& rows, int32_t bottomType = 2)
    {
        CGame& game = *mG;
        const int32_t pole = game.mLeftPole[1];
        const int32_t x0 = game.mLeftPole[0] + pole / 2 + pole / 4 - 8;
        game.mGridRows.clear();
        game.mLastColumn = static_cast<int32_t>(rows.front().size()) - 1;
        for (size_t k = rows.size(); k-- > 0;)
        {
            const int32_t r = static_cast<int32_t>(game.mGridRows.size());
            const int32_t type = r % 2 == 0 ? bottomType : 3 - bottomType;
            std::vector<CBird> cells(rows[k].size());
            for (size_t c = 0; c < cells.size(); ++c)
            {
                CBird& bird = cells[c];
                const char mark = rows[k][c];
                if (mark == '.')
                    continue;
                bird.x =
                    static_cast<float>(32 * static_cast<int32_t>(c) + x0 + (type == 1 ? 16 : 0));
                bird.y = kGridBottomY - 32.0f * static_cast<float>(r);
                bird.pathIndex = type;
                bird.width = bird.height = 32;
                bird.state = CBird::kOnBoard;
                bird.kind = mark == 'c' ? CBird::kCoin : CBird::kPlain;
                bird.color = mark == 'c' ? 0 : mark - '0';
            }
            game.mGridRows.push_back(std::move(cells));
        }
    }

    CBird& At(int32_t r, int32_t c)
    {
        return mG->mGridRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    }

    // The grid as drawn by Draw, bottom row last; a removed or falling bird is '.'.
    std::vector<std::string> Picture()
    {
        std::vector<std::string> rows;
        for (auto it = mG->mGridRows.rbegin(); it != mG->mGridRows.rend(); ++it)
        {
            std::string line;
            for (const CBird& bird : *it)
            {
                if (bird.state != CBird::kOnBoard)
                    line += '.';
                else
                    line += bird.kind == CBird::kCoin ? 'c' : static_cast<char>('0' + bird.color);
            }
            rows.push_back(line);
        }
        return rows;
    }

    // A shot of the kind and colour at an offset from a grid bird, prepared as the arcade
    // step prepares it.
    static CBird ShotBy(const CBird& bird, float dx, float dy, int32_t colour,
                        int32_t kind = CBird::kPlain)
    {
        CBird shot;
        shot.x = bird.x + dx;
        shot.y = bird.y + dy;
        shot.color = colour;
        shot.kind = kind;
        shot.state = CBird::kOnBoard;
        shot.height = 32;
        return shot;
    }

    int32_t Played(int32_t sound)
    {
        const std::vector<int32_t> played = mApp->TakePlayed();
        return static_cast<int32_t>(std::count(played.begin(), played.end(), sound));
    }
};

} // namespace Vela::Testing
