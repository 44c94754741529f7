#include "game/shell/GameInvariants.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class Invariants : public PlayScreenTest
{
protected:
    // A level of the mode played a while, its chains rolled in or its grid sinking.
    CGame& Played(int32_t mode)
    {
        CGame& game = StartedGame(mode, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
        SkipIntro(game);
        for (int32_t i = 0; i < 100; ++i)
            game.Update();
        return game;
    }

    static CChain& FirstChain(CGame& game)
    {
        for (CChain& chain : game.mChains)
        {
            if (chain.mInUse && chain.mBirds.size() >= 3)
                return chain;
        }
        ADD_FAILURE() << "no chain of three birds";
        return game.mChains.front();
    }
};

TEST_F(Invariants, HoldInALevelOfEachModeAsItPlays)
{
    for (int32_t mode = CGame::kAdventure; mode <= CGame::kAction; ++mode)
        EXPECT_EQ(GameInvariants::CheckPlay(Played(mode)), "") << "mode " << mode;
}

// A second reverse bird waits, not yet sent, until the first has done its work.
TEST_F(Invariants, HoldWithAReverseBirdWaitingBehindTheWorkingOne)
{
    CGame& game = Played(CGame::kAdventure);
    game.SpawnReverseBird(CBird::kEater);
    game.SpawnReverseBird(CBird::kPainter);
    ASSERT_EQ(game.mReverseBirds.size(), 2u);
    EXPECT_EQ(GameInvariants::CheckPlay(game), "");
    game.Update();
    EXPECT_EQ(GameInvariants::CheckPlay(game), "");

    CLevelPath* path = game.mReverseBirds.front().path;
    game.mReverseBirds.front().path = nullptr;
    EXPECT_NE(GameInvariants::CheckPlay(game).find("reverse bird is off its path"),
              std::string::npos);
    game.mReverseBirds.front().path = path;
    game.mReverseBirds.back().path = path;
    EXPECT_NE(GameInvariants::CheckPlay(game).find("sent before"), std::string::npos)
        << GameInvariants::CheckPlay(game);
}

TEST_F(Invariants, ABrokenChainIsNamed)
{
    struct Case
    {
        const char* what;
        std::function<void(CGame&, CChain&)> breakIt;
        const char* named;
    } cases[] = {
        {"black bird recoloured", [](CGame&, CChain& c) { c.mLastBird->color = 1; },
         "does not end in its black bird"},
        {"link one way only",
         [](CGame&, CChain& c) { std::next(c.mLastBird, 2)->behind = c.mLastBird; },
         "disagree on their link"},
        {"links ending short of the head",
         [](CGame&, CChain& c) { std::prev(c.mHead)->hasAhead = false; }, "not at its head"},
        {"bird of another path",
         [](CGame&, CChain& c)
         {
             std::next(c.mLastBird)->pathIndex = 1;
         },
         "holds a bird of path 1"},
        {"bird far past the end", [](CGame&, CChain& c) { c.mHead->pathPos = 200; },
         "past the end of path 0"},
        {"live bird off the links",
         [](CGame&, CChain& c) { c.mBirds.push_back(*c.mHead); }, "off its links"},
        {"chain links to a chain elsewhere",
         [](CGame&, CChain& c)
         {
             static CChain stranger;
             c.mChainAhead = &stranger;
         },
         "not the level's"},
    };
    for (const Case& k : cases)
    {
        CGame& game = Played(CGame::kAdventure);
        k.breakIt(game, FirstChain(game));
        EXPECT_NE(GameInvariants::CheckPlay(game).find(k.named), std::string::npos)
            << k.what << ": " << GameInvariants::CheckPlay(game);
    }
}

TEST_F(Invariants, AGridBirdOutOfItsCellIsNamed)
{
    struct Case
    {
        const char* what;
        std::function<void(CGame&)> breakIt;
        const char* named;
    } cases[] = {
        {"bird off its column", [](CGame& g) { g.mGridRows[2][3].x += 5; }, "off its column"},
        {"bird off its row", [](CGame& g) { g.mGridRows[2][3].y += 12; }, "out of its row"},
        {"row sunk apart",
         [](CGame& g)
         {
             for (CBird& bird : g.mGridRows[4])
                 bird.y -= 12;
         },
         "pixels apart"},
        {"row of another type",
         [](CGame& g)
         {
             for (CBird& bird : g.mGridRows[1])
             {
                 bird.pathIndex = bird.pathIndex == 1 ? 2 : 1;
                 bird.x += bird.pathIndex == 1 ? 16 : -16;
             }
         },
         "same type"},
        {"row a cell short", [](CGame& g) { g.mGridRows[0].pop_back(); }, "cells, not"},
    };
    for (const Case& k : cases)
    {
        CGame& game = Played(CGame::kArcade);
        k.breakIt(game);
        EXPECT_NE(GameInvariants::CheckPlay(game).find(k.named), std::string::npos)
            << k.what << ": " << GameInvariants::CheckPlay(game);
    }
}

TEST_F(Invariants, CountersBelowZeroAndNoScreenAreNamed)
{
    CGame& game = Played(CGame::kAction);
    LevelStats.mShots = -1;
    EXPECT_NE(GameInvariants::CheckPlay(game).find("level counter"), std::string::npos);

    Profile().mLives[CGame::kAction] = -1;
    EXPECT_NE(GameInvariants::CheckShell(*mApp).find("went below zero"), std::string::npos);
    Profile().mLives[CGame::kAction] = 0;
    // The test's application opened no screen.
    EXPECT_EQ(GameInvariants::CheckShell(*mApp), "no screen is open");
}

} // namespace
