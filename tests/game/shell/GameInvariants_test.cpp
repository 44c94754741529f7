/*
 * Plays real levels and drives real menus, then asks the invariant checks what is wrong with them.
 * A sound state must give an empty string; after a test breaks one thing by hand, the returned
 * text must contain the phrase that names it. Play state, shell state and level time have separate
 * checks, and the level-time check needs an object because it counts from call to call. The menu
 * tests add a check that a screen is in view at every update while one slides in.
 */
#include "game/shell/GameInvariants.h"

#include "game/screens/CBaseMenu.h"
#include "game/screens/CLoadingMenuGame.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/COptionsMenu.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <list>
#include <string>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// Fixture for tests that need a level already under way. Played starts and advances the level, and
// FirstChain picks a chain long enough to be damaged in the middle.
class Invariants : public PlayScreenTest
{
protected:
    // A level of the mode played a while, its chains rolled in or its grid sinking.
    CGame& Played(int32_t mode)
    {
        // The level has a single path, so 0 is the only valid path index. Later cases rely on this
        // when they use path 1 or leave two end runs.
        CGame& game = StartedGame(mode, PlayableLevel({StraightPath(100, 200, 4, 0, 150)}));
        SkipIntro(game);
        // The updates bring enough birds into play for FirstChain to find a chain of three and for
        // the grid rows to be filled.
        for (int32_t i = 0; i < 100; ++i)
            game.Update();
        return game;
    }

    // Three birds are the least the breaking cases need: one of them steps two places on from
    // mLastBird and must still land on a bird. When no chain qualifies, the test is marked failed
    // but goes on with the first chain, since a reference has to be returned.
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
    // Walks the modes by number, so kAdventure to kAction must stay consecutive values.
    for (int32_t mode = CGame::kAdventure; mode <= CGame::kAction; ++mode)
        EXPECT_EQ(GameInvariants::CheckPlay(Played(mode)), "") << "mode " << mode;
}

// A second reverse bird waits, not yet sent, until the first has done its work.
TEST_F(Invariants, HoldWithAReverseBirdWaitingBehindTheWorkingOne)
{
    CGame& game = Played(CGame::kAdventure);
    game.SpawnReverseBird(CBird::kEater);
    game.SpawnReverseBird(CBird::kPainter);
    // The test must stop here unless there are two birds, because front() and back() are later
    // changed as two different ones.
    ASSERT_EQ(game.mReverseBirds.size(), 2u);
    EXPECT_EQ(GameInvariants::CheckPlay(game), "");
    // The waiting bird has to be accepted both straight after it is spawned and after an update
    // has run with it in the queue.
    game.Update();
    EXPECT_EQ(GameInvariants::CheckPlay(game), "");

    // The path is kept so that the first fault can be undone before the second is made. Otherwise
    // the working bird would still be off its path when the check is asked about the waiting one.
    CLevelPath* path = game.mReverseBirds.front().path;
    game.mReverseBirds.front().path = nullptr;
    EXPECT_NE(GameInvariants::CheckPlay(game).find("reverse bird is off its path"),
              std::string::npos);
    game.mReverseBirds.front().path = path;
    // Only the bird at the front may have a path. Giving the one behind it a path makes it look
    // sent while the first is still at work.
    game.mReverseBirds.back().path = path;
    EXPECT_NE(GameInvariants::CheckPlay(game).find("sent before"), std::string::npos)
        << GameInvariants::CheckPlay(game);
}

// A head cut off from the bird behind it at full speed keeps that speed and runs on past the
// path's end by itself; the level is lost only when the bird behind it gets there.
TEST_F(Invariants, HoldWithTheHeadAloneFarPastTheEnd)
{
    CGame& game = Played(CGame::kAdventure);
    CChain& chain = FirstChain(game);
    // Position 200 lies past the path's end. It is accepted here for the head, while the same 200
    // on the bird behind the head is reported in ABrokenChainIsNamed.
    chain.mHead->pathPos = 200;
    chain.mHead->pathSpeed = 1.0f;
    EXPECT_EQ(GameInvariants::CheckPlay(game), "");
}

TEST_F(Invariants, ABrokenChainIsNamed)
{
    struct Case
    {
        const char* what;
        // The list runs from mLastBird, the black bird, up to mHead, and each bird is linked to
        // its neighbours as well. Pointing the third bird's link behind at the first skips the
        // second, so the two sides disagree. Clearing hasAhead on the bird before the head ends
        // the links one short. A copy of the head pushed onto the list is a live bird that the
        // links never reach.
        std::function<void(CGame&, CChain&)> breakIt;
        // Only a part of the expected message, looked up with find, so the text around it may
        // vary.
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
             // The second bird is changed, not an end one, so the head and the black bird stay
             // sound and only the path index is at fault.
             std::next(c.mLastBird)->pathIndex = 1;
         },
         "holds a bird of path 1"},
        {"bird behind the head far past the end",
         [](CGame&, CChain& c) { std::prev(c.mHead)->pathPos = 200; }, "past the end of path 0"},
        {"live bird off the links",
         [](CGame&, CChain& c) { c.mBirds.push_back(*c.mHead); }, "off its links"},
        {"chain links to a chain elsewhere",
         [](CGame&, CChain& c)
         {
             // Static, because the check reads mChainAhead after this lambda has returned; a local
             // chain would be gone by then.
             static CChain stranger;
             c.mChainAhead = &stranger;
         },
         "not the level's"},
    };
    for (const Case& k : cases)
    {
        // The level is started again for each case, so one case's damage doesn't show up in the
        // next.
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
        // Takes only the game, as grid faults are made directly in mGridRows, indexed by row and
        // then by cell.
        std::function<void(CGame&)> breakIt;
        const char* named;
    } cases[] = {
        {"bird off its column", [](CGame& g) { g.mGridRows[2][3].x += 5; }, "off its column"},
        {"bird off its row", [](CGame& g) { g.mGridRows[2][3].y += 12; }, "out of its row"},
        {"row sunk apart",
         [](CGame& g)
         {
             // The whole row moves by 12, so its birds still line up with each other and only the
             // distance to the neighbouring rows is wrong. Moving one bird by 12, as in the case
             // before, is reported as a bird out of its row instead.
             for (CBird& bird : g.mGridRows[4])
                 bird.y -= 12;
         },
         "pixels apart"},
        {"row of another type",
         [](CGame& g)
         {
             for (CBird& bird : g.mGridRows[1])
             {
                 // In the grid, pathIndex holds the row's type, 1 or 2, and this swaps it.
                 bird.pathIndex = bird.pathIndex == 1 ? 2 : 1;
                 // The x position moves with the type, so that each bird still fits its column and
                 // the type is what gets reported. A bird of type 1 at x 100 becomes type 2 at x
                 // 84; one of type 2 at x 84 becomes type 1 at x 100.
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
    // Lives go back to 0, which is allowed, so that the next check has only the absent screen to
    // report.
    Profile().mLives[CGame::kAction] = 0;
    // The test's application shows no screen.
    EXPECT_EQ(GameInvariants::CheckShell(*mApp), "no screen is shown");
}

// What a reverse bird or a rocket points to is alive, the chain a reverse bird works on is
// in use, and no more end runs are left than the level has paths.
TEST_F(Invariants, DeadReferencesOfThePlayAreNamed)
{
    struct Case
    {
        const char* what;
        std::function<void(CGame&)> breakIt;
        const char* named;
    } cases[] = {
        {"eater without its anchor",
         [](CGame& g)
         {
             g.SpawnReverseBird(CBird::kEater);
             // Once birds have been eaten, the reverse bird needs an anchor in mHitAnchors. The
             // empty iterator set below stands for having none.
             g.mEatenCount = 2;
             g.mReverseBirds.front().behind = {};
         },
         "reverse bird that ate 2 birds has no hit anchor"},
        {"eater whose anchor was dropped",
         [](CGame& g)
         {
             g.SpawnReverseBird(CBird::kEater);
             g.mEatenCount = 1;
             // A real anchor is added first, so mHitAnchors is not empty. The reverse bird is then
             // pointed at a node of another list, which shows that the check looks for that very
             // anchor and not just for a filled list.
             g.mHitAnchors.push_back(CBird());
             g.mReverseBirds.front().behind = std::prev(g.mHitAnchors.end());
             // Static, so the node still exists when the check runs after the lambda.
             static std::list<CBird> dropped(1);
             g.mReverseBirds.front().behind = dropped.begin();
         },
         "has no hit anchor"},
        {"rocket without its anchor",
         [](CGame& g)
         {
             CBird rocket;
             rocket.kind = CBird::kRocket;
             rocket.state = CBird::kFlying;
             // For a rocket, color is the number of birds hit, which is why the message speaks of
             // 3 birds. Its behind link is left unset.
             rocket.color = 3;
             g.mFlyingBirds.push_back(rocket);
         },
         "a rocket that hit 3 birds has no hit anchor"},
        {"leading chain no longer in use",
         [](CGame& g)
         {
             g.SpawnReverseBird(CBird::kPainter);
             // The bird is spawned first, because a chain out of use matters here only as the one
             // a reverse bird works on.
             g.mLeadingChain->mInUse = 0;
         },
         "works on a chain that is not in use"},
        {"leading chain of another level",
         [](CGame& g)
         {
             g.SpawnReverseBird(CBird::kPainter);
             static CChain stranger;
             // Marked as in use, so the flag alone would pass. The chain must be refused because
             // it is not one of the level's own.
             stranger.mInUse = 1;
             g.mLeadingChain = &stranger;
         },
         "works on a chain that is not in use"},
        {"more end runs than paths", [](CGame& g) { g.mEndRunsLeft = 2; },
         "2 end runs are left on a level of 1 paths"},
    };
    for (const Case& k : cases)
    {
        CGame& game = Played(CGame::kAdventure);
        // The level must be sound before it is broken, or the message could come from something
        // other than this case.
        ASSERT_EQ(GameInvariants::CheckPlay(game), "") << k.what;
        k.breakIt(game);
        EXPECT_NE(GameInvariants::CheckPlay(game).find(k.named), std::string::npos)
            << k.what << ": " << GameInvariants::CheckPlay(game);
    }

    // Alive, they hold.
    CGame& game = Played(CGame::kAdventure);
    game.SpawnReverseBird(CBird::kEater);
    game.mEatenCount = 1;
    // Adding to a std::list leaves its iterators valid, so the reverse bird's anchor still holds
    // after the rocket's anchor is pushed behind it.
    game.mHitAnchors.push_back(CBird());
    game.mReverseBirds.front().behind = std::prev(game.mHitAnchors.end());
    CBird rocket;
    rocket.kind = CBird::kRocketBomb;
    rocket.color = 1;
    game.mHitAnchors.push_back(CBird());
    rocket.behind = std::prev(game.mHitAnchors.end());
    game.mFlyingBirds.push_back(rocket);
    EXPECT_EQ(GameInvariants::CheckPlay(game), "");
}

// A level ends by itself: its time counts while it plays, not while it pauses, and starts
// again with the level; one that plays past the limit is named.
TEST_F(Invariants, ALevelThatPlaysPastItsTimeIsNamed)
{
    CGame& game = Played(CGame::kArcade);
    GameInvariants invariants;
    invariants.mLongestLevel = 300;
    // Calls only the time check and never updates the game, so the level stays as the test set it
    // while the count grows by one a call. It stops at the first message and returns it.
    const auto play = [&](int32_t updates)
    {
        std::string broken;
        for (int32_t i = 0; i < updates && broken.empty(); ++i)
            broken = invariants.CheckLevelTime(*mApp);
        return broken;
    };
    EXPECT_EQ(play(200), "");
    // Paused: the in-game menu, a window without focus, a minimised one.
    game.mRunning = false;
    EXPECT_EQ(play(200), "");
    game.mRunning = true;
    game.SetInactive(true);
    EXPECT_EQ(play(200), "");
    game.SetInactive(false);
    mApp->mMinimized = true;
    EXPECT_EQ(play(200), "");
    mApp->mMinimized = false;
    // The 600 calls made during the three pauses added nothing to the first 200.
    EXPECT_EQ(invariants.LevelUpdates(), 200);
    // 200 and 100 make 300, exactly the limit, which is still allowed. The next call makes 301 and
    // is named.
    EXPECT_EQ(play(100), "");
    EXPECT_EQ(play(1), "a level of mode 1 has played 301 updates without ending");

    // Lost, and started again: its time starts again.
    game.mLosing = true;
    // Well over the limit of 300, yet nothing is reported while the level is being lost. The full
    // 300 allowed afterwards show that the count went back to 0.
    EXPECT_EQ(play(1000), "");
    game.mLosing = false;
    EXPECT_EQ(play(300), "");
    // Won: the result screen follows.
    game.mTimers[CGame::kTimerNext].Start();
    EXPECT_EQ(play(1000), "");
    // The count is cleared as well as stopped once the timer to the next screen runs.
    EXPECT_EQ(invariants.LevelUpdates(), 0);
}

// Fixture for the shell checks that need real menus, with a helper that lets a screen finish its
// slide.
class ShownScreens : public MenuTest
{
protected:
    // Steps until the screen stands in place, a screen shown at every update on the way.
    void SlideIn(CBaseMenu* screen)
    {
        ASSERT_NE(screen, nullptr);
        // A screen is in place only when its offset is 0 and it has no slide direction left. The
        // bound of 500 steps ends the wait if it never arrives, and the check after the loop then
        // fails.
        for (int32_t i = 0; i < 500 && (screen->mSlideOffset != 0 || screen->mSlideDirection);
             ++i)
        {
            mApp.Step(1);
            // An ASSERT leaves only this helper, not the test that called it, so the caller
            // carries on after a failure here.
            ASSERT_TRUE(GameInvariants::AScreenIsShown(mApp)) << "update " << i;
        }
        EXPECT_EQ(screen->mSlideOffset, 0);
    }
};

// The game-logo screen stays alive off the window for the whole run: without the main menu
// the player sees no screen, and the check says so.
TEST_F(ShownScreens, AScreenMustStandInTheWindowOrSlideIntoIt)
{
    AddPlayer("Ann");
    mApp.ShowLoadingMenuGame(1);
    SlideIn(mApp.mLoadingMenuGame);
    mApp.SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenGameLogo, -1);
    SlideIn(mApp.mMainMenu);
    mApp.SwitchScreen(1, GameApp::kScreenOptions, GameApp::kScreenMainMenu,
                      GameApp::kKeepMainMenu);
    SlideIn(mApp.mOptionsMenu);
    mApp.SwitchScreen(2, GameApp::kScreenMainMenu, GameApp::kScreenOptions, -1);
    SlideIn(mApp.mMainMenu);
    EXPECT_EQ(GameInvariants::CheckShell(mApp), "");

    // The check above passed with this screen still alive, so the main menu is what satisfied it.
    // Once that menu is killed, a live screen off the window must not count.
    ASSERT_NE(mApp.mLoadingMenuGame, nullptr) << "alive off the window";
    mApp.KillMainMenu();
    mApp.Step(10);
    EXPECT_EQ(GameInvariants::CheckShell(mApp), "no screen is shown");
    // Hidden, a screen in place is not shown either.
    mApp.ShowMainMenu(1);
    SlideIn(mApp.mMainMenu);
    // The slide offset is still 0 here, so visibility is the only thing that changes the answer.
    mApp.mMainMenu->mVisible = false;
    EXPECT_FALSE(GameInvariants::AScreenIsShown(mApp));
    mApp.mMainMenu->mVisible = true;
    mApp.ProcessDeferredDeletes();
}

TEST_F(ShownScreens, ASavedGameRefusedAtContinueIsNamed)
{
    AddPlayer("Ann");
    mApp.ShowMainMenu(1);
    SlideIn(mApp.mMainMenu);
    EXPECT_EQ(GameInvariants::CheckShell(mApp), "");
    // One refusal is noted, and the count appears as the 1 at the start of the message. The check
    // before it shows that nothing else was wrong.
    mApp.NoteSavedGameRefused();
    EXPECT_EQ(GameInvariants::CheckShell(mApp),
              "1 saved games the game wrote were refused at Continue");
    mApp.ProcessDeferredDeletes();
}

} // namespace
