/*
 * Plays out chains of birds on straight paths, from a single removal up to a whole level lost or
 * won. Started gives a game whose chains are emptied, Lay puts a chain with chosen colours and
 * positions into a slot, and the test then calls one chain method directly or steps the game.
 * Removal has two stages: birds are first marked kDropped and stay in the list, then
 * ErasePendingBirds takes them out, so checks between the two must skip the dropped ones. The
 * results are read from the chain's links, LevelStats, the timers and the played sounds. The later
 * tests run the full CGame::Update after SkipIntro, because losing and winning depend on its
 * timers.
 */
#include "game/play/CCheatBuffer.h"
#include "game/play/CLevelPath.h"
#include "game/screens/CMenuNextLevel.h"
#include "game/screens/LevelResult.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/GameResources.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// A bird of a hand-laid chain: its colour and its path position.
struct Laid
{
    int32_t color;
    float pos;
};

// Shared ground for the chain tests. Positions are in path units of 4 pixels, so birds laid 9
// units apart are 36 pixels apart, one bird's width. Index 0 of a laid chain is its black last
// bird and the highest index is its head.
class Chains : public PlayScreenTest
{
protected:
    // A level of one straight path, 4 pixels per unit, 600 pixels long, played in adventure.
    CGame& Started(int32_t mode = CGame::kAdventure, int32_t paths = 1)
    {
        std::vector<CLevelPath> list;
        for (int32_t p = 0; p < paths; ++p)
            list.push_back(StraightPath(60, 200 + 100 * static_cast<float>(p), 4, 0, 150));
        CGame& game = StartedGame(mode, PlayableLevel(std::move(list)));
        for (CChain& chain : game.mChains)
        {
            // Whatever chains the start of the level put in the slots are cleared, so that a test
            // sees only the birds it lays itself.
            game.EmptyChain(chain);
            chain.mInUse = 0;
        }
        // Throws away the sounds of starting the level; otherwise they would show up in the first
        // Count of a test.
        mApp->TakePlayed();
        return game;
    }

    // Lays the birds (the black last bird first) on a path as the chain of a slot, rolled
    // in and at rest; neighbours 9 units apart touch.
    static CChain& Lay(CGame& game, size_t slot, const std::vector<Laid>& birds, int32_t path = 0)
    {
        CChain& chain = game.mChains[slot];
        game.EmptyChain(chain);
        for (const Laid& laid : birds)
        {
            CBird bird;
            bird.color = laid.color;
            bird.pathPos = laid.pos;
            bird.state = CBird::kOnBoard;
            bird.path = &PlayLevel.mPaths[static_cast<size_t>(path)];
            bird.pathIndex = path;
            // Needs the path and pathPos set above. The tests read x and y afterwards to aim shots
            // and bombs at the bird.
            bird.path->PointAt(bird);
            chain.mBirds.push_back(bird);
        }
        // Links each bird with the next one in both directions. The list must hold at least one
        // bird, since the loop steps past begin() before it compares with end(). A lone black bird
        // gets no links and is last bird and head at once.
        for (auto it = chain.mBirds.begin(); std::next(it) != chain.mBirds.end(); ++it)
        {
            const auto next = std::next(it);
            it->hasAhead = next->hasBehind = true;
            it->ahead = next;
            next->behind = it;
            // 9.5 units are 38 pixels, the widest distance at which birds count as touching. Birds
            // 9 apart touch; wider spacing lays a chain with a gap in it.
            it->touchAhead = next->touchBehind = next->pathPos - it->pathPos <= 9.5f;
        }
        chain.mLastBird = chain.mBirds.begin();
        chain.mLastBird->loaded = true;
        chain.mHead = std::prev(chain.mBirds.end());
        chain.mPathIndex = path;
        chain.mInUse = 1;
        chain.mRolledIn = 1;
        // A chain that dies therefore launches no successor unless the test sets this again after
        // Lay.
        chain.mSuccessorPending = 0;
        return chain;
    }

    // The colours of the birds still on the chain, from the black bird to the head.
    static std::vector<int32_t> Colours(const CChain& chain)
    {
        std::vector<int32_t> colours;
        for (const CBird& bird : chain.mBirds)
        {
            // Dropped birds stay in the list until ErasePendingBirds runs, so they are left out
            // here. This makes the result the same before and after the erasing.
            if (bird.state != CBird::kDropped)
                colours.push_back(bird.color);
        }
        return colours;
    }

    // Walks the list from the black bird. Dropped birds that are not yet erased still count, so an
    // index keeps its meaning until ErasePendingBirds; it must be below the size of the list.
    static CChain::BirdRef At(CChain& chain, size_t index)
    {
        return std::next(chain.mBirds.begin(), static_cast<std::ptrdiff_t>(index));
    }

    // Makes the bird one that a shot has just put in and that has reached its size.
    static void Settled(CChain::BirdRef bird)
    {
        bird->state = CBird::kSettling;
        bird->scaleMode = 1;
    }

    int32_t Count(int32_t sound) const
    {
        // Taking the sounds empties the list, so a call sees only what was played since the last
        // one. Two sounds of the same step cannot be counted by two calls: the second would find
        // nothing.
        const std::vector<int32_t> played = mApp->TakePlayed();
        return static_cast<int32_t>(std::count(played.begin(), played.end(), sound));
    }

    // Updates the chains and carries out the removals, as the list-mode step does.
    static void StepChains(CGame& game, int32_t updates)
    {
        for (int32_t i = 0; i < updates; ++i)
        {
            // The flag is read when the loop gets to the slot, so a chain launched into a later
            // slot is updated in the same pass.
            for (CChain& chain : game.mChains)
            {
                if (chain.mInUse)
                    game.UpdateChains(chain);
            }
            // Erasing waits until the pass over the chains is over, so birds dropped by one
            // chain's update are still in their lists while the others run.
            game.ErasePendingBirds();
        }
    }
};

TEST_F(Chains, ASettledBirdRemovesItsRunOfThreeOrMoreAndScoresWithTheCombo)
{
    struct Case
    {
        const char* what;
        std::vector<Laid> birds;
        size_t settled;
        int32_t comboBefore;
        std::vector<int32_t> left;
        int32_t points;
        int32_t comboAfter;
    };
    // The points fit (run + combo before) x 100: 3 + 0 gives 300 and 4 + 1 gives 500. A match
    // raises the combo by one, a bird that settles without one sets it to 0. The joining limit is
    // again a distance: from 18 to 29.5 is 46 pixels, which leaves a gap of 10 beside a bird's 36,
    // and from 18 to 29.75 is 47, a gap of 11.
    const Case cases[] = {
        {"a run of three",
         {{8, 0}, {2, 9}, {1, 18}, {1, 27}, {1, 36}, {2, 45}},
         4,
         0,
         {8, 2, 2},
         300,
         1},
        {"two of a colour stay and end the combo",
         {{8, 0}, {2, 9}, {1, 18}, {1, 27}, {2, 36}},
         3,
         2,
         {8, 2, 1, 1, 2},
         0,
         0},
        {"a run of four after a match",
         {{8, 0}, {1, 9}, {1, 18}, {1, 27}, {1, 36}, {2, 45}},
         2,
         1,
         {8, 2},
         500,
         2},
        {"a gap of ten pixels still joins",
         {{8, 0}, {1, 9}, {1, 18}, {1, 29.5f}},
         3,
         0,
         {8},
         300,
         1},
        {"a gap of eleven does not",
         {{8, 0}, {1, 9}, {1, 18}, {1, 29.75f}},
         3,
         0,
         {8, 1, 1, 1},
         0,
         0},
        {"the black bird never joins", {{8, 0}, {8, 9}, {8, 18}}, 2, 0, {8, 8, 8}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGame& game = Started();
        CChain& chain = Lay(game, 0, c.birds);
        game.mCombo = c.comboBefore;
        // The difference is checked rather than the total, so points from elsewhere do not matter.
        const int32_t before = LevelStats.mPoints;
        Settled(At(chain, c.settled));
        game.SettleBird(chain, At(chain, c.settled));
        EXPECT_EQ(Colours(chain), c.left);
        EXPECT_EQ(LevelStats.mPoints - before, c.points);
        EXPECT_EQ(game.mCombo, c.comboAfter);
        game.ErasePendingBirds();
        // The links skip the removed birds: from the black bird to the head.
        std::vector<int32_t> linked;
        // Follows ahead from bird to bird and stops where hasAhead is false, because ahead may
        // only be used while that flag is set. A link still leading to a removed bird would show
        // up as a wrong colour or a wrong length.
        for (auto it = chain.mLastBird;; it = it->ahead)
        {
            linked.push_back(it->color);
            if (!it->hasAhead)
                break;
        }
        EXPECT_EQ(linked, c.left);
        // In the row that leaves only the black bird, the old head was part of the run, so mHead
        // has to move back to the black one.
        EXPECT_FALSE(chain.mHead->hasAhead);
    }
}

TEST_F(Chains, ARainbowTakesTheRunsOnBothSidesButNeverTheBlackBird)
{
    CGame& game = Started();
    CChain& chain = Lay(game, 0, {{8, 0}, {22, 9}, {3, 18}, {3, 27}, {4, 36}});
    // Laid as an ordinary bird first, since Lay sets no kind. Behind it stands only the black
    // bird, ahead of it the two 3s, so the rainbow and both 3s go and the 4 stays.
    At(chain, 1)->kind = CBird::kRainbow;
    At(chain, 1)->color = 0;
    Settled(At(chain, 1));
    game.SettleBird(chain, At(chain, 1));
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8, 4}));
    EXPECT_EQ(LevelStats.mPoints, 300) << "(one more bird of the run ahead + 1 + 1) x 100";
    EXPECT_EQ(Count(SOUND_RAINBOW), 1);
}

TEST_F(Chains, AGapClosesByThePullOfEqualColoursIntoAChainReaction)
{
    // 1 1 [2 2 2] 1 1: the 2s go, the front 1s are pulled back to the back 1s.
    CGame& game = Started();
    CChain& chain =
        Lay(game, 0, {{8, 0}, {1, 9}, {1, 18}, {2, 27}, {2, 36}, {2, 45}, {1, 54}, {1, 63}});
    game.mTimers[CGame::kTimerStop].Start(); // no driving speed
    Settled(At(chain, 4));
    game.SettleBird(chain, At(chain, 4));
    EXPECT_EQ(LevelStats.mPoints, 300);
    // Takes the 2s out before the first step, so the steps below start from the open gap between
    // positions 18 and 54.
    game.ErasePendingBirds();
    float slowest = 0;
    int32_t updates = 0;
    // The front birds have to cover 54 - 18 - 9 = 27 units before they touch the back ones, which
    // at about one unit per update fits well within the 400. The first chain reaction shows in
    // mBestChain and ends the loop.
    while (LevelStats.mBestChain == 0 && updates < 400)
    {
        StepChains(game, 1);
        slowest = std::min(slowest, chain.mHead->pathSpeed);
        ++updates;
    }
    EXPECT_EQ(LevelStats.mBestChain, 1);
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8}));
    EXPECT_EQ(LevelStats.mPoints, 300 + 2 * 4 * 100) << "first reaction of four birds";
    EXPECT_GE(slowest, -1.05f) << "pulled back at about one unit per update";
    EXPECT_LT(slowest, -0.5f);
}

TEST_F(Chains, AGapBetweenOtherColoursStopsTheFrontPart)
{
    CGame& game = Started();
    CChain& chain = Lay(game, 0, {{8, 0}, {1, 9}, {3, 18}, {3, 27}, {3, 36}, {2, 45}});
    // The chain is given a speed of its own, so that there is something to brake once the run
    // between the 1 and the 2 has gone.
    for (CBird& bird : chain.mBirds)
        bird.pathSpeed = 0.3f;
    game.mTimers[CGame::kTimerStop].Start();
    Settled(At(chain, 3));
    game.SettleBird(chain, At(chain, 3));
    game.ErasePendingBirds();
    // Read after the removal, so the next check measures the braking of one single step: 0.02.
    const float speed = chain.mHead->pathSpeed;
    StepChains(game, 1);
    EXPECT_FLOAT_EQ(chain.mHead->pathSpeed, speed - 0.02f);
    // At 0.02 per update a speed of 0.3 is used up in 15 updates. The rest of the 30 show that it
    // stays at exactly 0 instead of turning negative, which would pull the 2 back.
    StepChains(game, 30);
    EXPECT_EQ(chain.mHead->pathSpeed, 0.0f);
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8, 1, 2}));
}

TEST_F(Chains, AShotIsInsertedAheadOrBehindTheBirdItHits)
{
    struct Case
    {
        const char* what;
        float shotDx; // pixels from the hit bird along the path
        size_t hit;
        std::vector<int32_t> after;
        float insertedPos;
    };
    // A shot put in ahead starts 4 units past the hit bird: 18 + 4 = 22, and 0 + 4 = 4 at the
    // black bird. Put in behind, it takes the 18 where the hit bird was laid. Nothing may go
    // behind the black bird, as it has to stay the last of its chain, so the fourth row goes ahead
    // in spite of its offset of -6.
    const Case cases[] = {
        {"nearer the point ahead", 6, 2, {8, 1, 2, 5, 3}, 22},
        {"equally near both", 0, 2, {8, 1, 2, 5, 3}, 22},
        {"nearer the point behind", -6, 2, {8, 1, 5, 2, 3}, 18},
        {"behind the black bird still goes ahead of it", -6, 0, {8, 5, 1, 2, 3}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGame& game = Started();
        CChain& chain = Lay(game, 0, {{8, 0}, {1, 9}, {2, 18}, {3, 27}});
        const CBird& target = *At(chain, c.hit);
        CBird shot;
        shot.color = 5;
        shot.state = CBird::kFlying;
        shot.x = target.x + c.shotDx;
        shot.y = target.y - 10;
        game.mFlyingBirds = {shot};
        // The hit is searched from the black bird; keep the others out of reach.
        for (size_t i = 0; i < c.hit; ++i)
            At(chain, i)->tubeSpan = 0;
        ASSERT_TRUE(chain.HitByShot(game, 0));
        EXPECT_TRUE(game.mFlyingBirds.empty());
        std::vector<int32_t> linked;
        // No row expects a negative position, so a shot that was never linked in fails the check
        // below.
        float pos = -1;
        for (auto it = chain.mLastBird;; it = it->ahead)
        {
            linked.push_back(it->color);
            if (it->color == 5)
            {
                pos = it->pathPos;
                EXPECT_EQ(it->state, CBird::kSettling);
            }
            if (!it->hasAhead)
                break;
        }
        EXPECT_EQ(linked, c.after);
        EXPECT_FLOAT_EQ(pos, c.insertedPos);
        // The links were checked above; this checks the list itself. Both have to agree, because
        // At counts along the list while the walk above follows the links.
        EXPECT_EQ(Colours(chain), c.after) << "list order is path order";
    }
}

TEST_F(Chains, RocketsPassThroughAndBounceOnceOffTheBlackBird)
{
    CGame& game = Started();
    CChain& chain = Lay(game, 0, {{8, 0}, {1, 9}, {2, 18}, {3, 27}});
    CBird rocket;
    rocket.kind = CBird::kRocket;
    rocket.state = CBird::kFlying;
    rocket.vx = 2;
    rocket.angle = 0.5f;
    rocket.x = At(chain, 0)->x;
    rocket.y = At(chain, 0)->y;
    game.mFlyingBirds = {rocket};
    EXPECT_TRUE(chain.HitByShot(game, 0)) << "bounces";
    EXPECT_EQ(game.mFlyingBirds[0].vx, -2);
    EXPECT_EQ(game.mFlyingBirds[0].angle, -0.5f);
    // The rocket has not moved and still lies on the black bird, so only the bounce it has already
    // made can keep it from bouncing again.
    EXPECT_FALSE(chain.HitByShot(game, 0)) << "then flies through";

    game.mFlyingBirds[0].x = At(chain, 2)->x;
    // A span of 0 hides the black bird and the 1, so the next hits fall on the birds the rocket is
    // placed on.
    for (size_t i = 0; i < 2; ++i)
        At(chain, i)->tubeSpan = 0;
    EXPECT_TRUE(chain.HitByShot(game, 0));
    game.mFlyingBirds[0].x = At(chain, 3)->x;
    EXPECT_TRUE(chain.HitByShot(game, 0));
    // A rocket has no colour of its own to match; the field serves as its hit counter and later
    // sets the score.
    EXPECT_EQ(game.mFlyingBirds[0].color, 2) << "hits counted";
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8, 1}));
    EXPECT_EQ(game.mHitAnchors.size(), 1u) << "only the last hit is kept";

    // Leaving the field, it scores its hits where it hit last.
    game.mFlyingBirds[0].y = -500;
    const int32_t before = LevelStats.mPoints;
    // With this timer running the chains stand still, so the points gained below come from the
    // rocket alone: 2 hits x 100 = 200.
    game.mTimers[CGame::kTimerNext].Start(); // the chains rest
    SkipIntro(game);
    for (int32_t i = 0; i < 3 && !game.mFlyingBirds.empty(); ++i)
        game.Update();
    EXPECT_TRUE(game.mFlyingBirds.empty());
    EXPECT_EQ(LevelStats.mPoints - before, 200);
    EXPECT_TRUE(game.mHitAnchors.empty());
}

TEST_F(Chains, ABlastTakesEveryColouredBirdInReachOnEveryChainOnce)
{
    CGame& game = Started(CGame::kAction, 2);
    // Path 1 runs 100 pixels below path 0.
    CChain& upper = Lay(game, 0, {{8, 0}, {1, 9}, {2, 18}, {3, 27}, {4, 36}, {5, 45}});
    CChain& lower = Lay(game, 1, {{8, 9}, {1, 18}, {2, 27}}, 1);
    At(upper, 3)->state = CBird::kDropped; // removed earlier in this update
    CBird bomb;
    // The bomb sits halfway between the paths, so dy is 50 for both. At dx 36 the squared distance
    // is 2500 + 1296 = 3796, within reach; at dx 72 it is 2500 + 5184 = 7684, too far. The black
    // birds at dx -36 and 0 are within reach and stay all the same.
    bomb.x = At(upper, 1)->x;
    bomb.y = At(upper, 1)->y + 50;
    // Reach: 7168 squared pixels (84.6 px). Upper birds at dy 50 and dx 0, 36, 72 ...
    const int32_t taken = game.ExplodeAt(bomb);
    EXPECT_EQ(Colours(upper), (std::vector<int32_t>{8, 4, 5}));
    EXPECT_EQ(Colours(lower), (std::vector<int32_t>{8, 2})) << "dy 50, dx 36 and 72";
    // The 1 and the 2 of the upper chain and the 1 of the lower one. The bird dropped beforehand
    // is not counted.
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(Count(SOUND_BOMB), 1);
    EXPECT_EQ(game.RemoveColorEverywhere(7), 0);
    // Two birds of colour 2 are still in the lists, but the upper one was dropped by the blast, so
    // only the lower one counts.
    EXPECT_EQ(game.RemoveColorEverywhere(2), 1);
}

TEST_F(Chains, BonusesOfRemovedBirds)
{
    struct Case
    {
        int32_t type;
        int32_t sound;
        CGame::Timer timer; // kTimerCount: none
        int32_t loadedKind;
    };
    // Types 1 to 5 start a timer and leave the gun's bird plain; the others arm the gun and start
    // none, which kTimerCount marks. Types 3 and 5 share the back timer and differ here in their
    // sound.
    const Case cases[] = {
        {1, SOUND_PAUSE_TR, CGame::kTimerStop, CBird::kPlain},
        {2, SOUND_SLOW_TR, CGame::kTimerSlow, CBird::kPlain},
        {3, SOUND_BACK_TR, CGame::kTimerBack, CBird::kPlain},
        {4, SOUND_GUIDE_TR, CGame::kTimerHelp, CBird::kPlain},
        {5, SOUND_UP_TR, CGame::kTimerBack, CBird::kPlain},
        {6, SOUND_RAINBOW_TR, CGame::kTimerCount, CBird::kRainbow},
        {7, SOUND_BOMB_TR, CGame::kTimerCount, CBird::kBomb},
        {8, SOUND_ROCKET_TR, CGame::kTimerCount, CBird::kRocket},
        {12, SOUND_ROCKETB_TR, CGame::kTimerCount, CBird::kRocketBomb},
        {13, SOUND_NINJA_TR, CGame::kTimerCount, CBird::kNinja},
        {14, SOUND_TRIPLE_ROCK_TR, CGame::kTimerCount, CBird::kTripleRocket},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CGame& game = Started();
        CChain& chain = Lay(game, 0, {{8, 0}, {1, 9}, {2, 18}});
        At(chain, 1)->kind = c.type;
        // The slow timer has to be running beforehand, or the check that the back ends it would
        // prove nothing.
        if (c.type == 3 || c.type == 5)
            game.mTimers[CGame::kTimerSlow].Start();
        // The range includes both ends, so passing the same bird twice removes just that one.
        game.RemoveChainBirds(chain, At(chain, 1), At(chain, 1));
        EXPECT_EQ(Count(c.sound), 1);
        if (c.timer != CGame::kTimerCount)
        {
            EXPECT_TRUE(game.mTimers[c.timer].IsRunning());
        }
        if (c.type == 3 || c.type == 5)
        {
            EXPECT_FALSE(game.mTimers[CGame::kTimerSlow].IsRunning()) << "the back ends slow";
        }
        EXPECT_EQ(game.mGun.queue[0].kind, c.loadedKind);
        if (c.type == 4)
        {
            EXPECT_EQ(AimGuideBird.kind, CBird::kAimGuide);
        }
        // A second one of an armed kind is silent.
        if (c.loadedKind != CBird::kPlain && c.type != 13 && c.type != 14)
        {
            // The removed bird is still in the list, as nothing has been erased yet, so it can
            // give its bonus a second time.
            game.ApplyBirdBonus(*At(chain, 1));
            EXPECT_EQ(Count(c.sound), 0);
        }
    }
}

TEST_F(Chains, AColourBombAndAReverseEaterClearBirds)
{
    CGame& game = Started();
    CChain& chain = Lay(game, 0, {{8, 0}, {1, 9}, {2, 18}, {1, 27}, {3, 36}, {1, 45}});
    // A copy carries the bonus, so the bird of colour 2 stays on the chain. The colour bomb then
    // takes the carrier's colour.
    CBird carrier = *At(chain, 2);
    carrier.kind = 10;
    game.ApplyBirdBonus(carrier);
    EXPECT_EQ(PendingColorBomb, 2);
    // A bonus of the same colour: every 1 goes in the next list step.
    EXPECT_EQ(game.RemoveColorEverywhere(1), 3);
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8, 2, 3}));
    game.ErasePendingBirds();

    carrier.kind = 9;
    game.ApplyBirdBonus(carrier);
    ASSERT_EQ(game.mReverseBirds.size(), 1u);
    EXPECT_EQ(game.mLeadingChain, &chain);
    game.ApplyBirdBonus(carrier);
    EXPECT_EQ(game.mReverseBirds.size(), 1u) << "one reverse bird at a time";
    // Puts the reverse bird 5 units ahead of the head, near enough to eat it in one step. The
    // place is worked out anew for the second step, because the head has changed: first the 3 laid
    // at 36, then the 2 laid at 18.
    game.mReverseBirds[0].pathPos = chain.mHead->pathPos + 5;
    EXPECT_FALSE(game.StepReverseBird(true));
    EXPECT_EQ(game.mEatenCount, 1);
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8, 2}));
    game.mReverseBirds[0].pathPos = chain.mHead->pathPos + 5;
    EXPECT_TRUE(game.StepReverseBird(true)) << "the chain is down to its black bird";
    EXPECT_TRUE(game.mReverseBirds.empty());
    EXPECT_EQ(LevelStats.mPoints, 200) << "100 a bird eaten";
}

TEST_F(Chains, ASecondReverseBirdWaitsForTheFirstAndCountsItsOwnBirds)
{
    CGame& game = Started();
    SkipIntro(game);
    std::vector<Laid> birds = {{8, 0}};
    // Colours 4 and 1 alternate, so no run of three can form and take birds away from the reverse
    // birds.
    for (int32_t i = 1; i <= 14; ++i)
        birds.push_back({i % 2 == 0 ? 1 : 4, 9.0f * static_cast<float>(i)});
    CChain& chain = Lay(game, 0, birds);
    game.mTimers[CGame::kTimerStop].Start();
    // Empties what was typed before, so that the letters below are read as the word typed twice,
    // once for each reverse bird.
    CheatBuffer.Clear();
    for (char c : std::string("tormadtormad"))
        game.KeyChar(c);
    ASSERT_EQ(game.mReverseBirds.size(), 2u);
    EXPECT_EQ(game.mLeadingChain, &chain);
    EXPECT_EQ(game.mReverseBirds[1].path, nullptr) << "the second waits for its turn";

    // Collects each jump of the score on its own. Ten birds at 100 give one entry of 1000 and the
    // other four one of 400; scoring bird by bird would give fourteen entries.
    std::vector<int32_t> points;
    for (int32_t i = 0; i < 1000 && !game.mReverseBirds.empty(); ++i)
    {
        const int32_t before = LevelStats.mPoints;
        game.Update();
        if (LevelStats.mPoints != before)
            points.push_back(LevelStats.mPoints - before);
    }
    EXPECT_TRUE(game.mReverseBirds.empty());
    EXPECT_EQ(points, (std::vector<int32_t>{1000, 400})) << "ten birds, then the four left";
    EXPECT_EQ(Colours(chain), std::vector<int32_t>{8});
    EXPECT_TRUE(game.mHitAnchors.empty()) << "each popup took its own anchor";
}

TEST_F(Chains, NothingButTheWholeChainTakesItsBlackLastBird)
{
    struct Case
    {
        const char* what;
        // Gets the game and the chain that consists of nothing but its black bird, and tries to
        // remove that bird in its own way.
        std::function<void(CGame&, CChain&)> remove;
    };
    const Case cases[] = {
        {"the black colour removed", [](CGame& game, CChain&)
         { EXPECT_EQ(game.RemoveColorEverywhere(CBird::kLastBirdColor), 0); }},
        {"the first chain's head colour removed by its word",
         [](CGame& game, CChain&)
         {
             CheatBuffer.Clear();
             for (char c : std::string("linkut"))
                 game.KeyChar(c);
         }},
        {"a blast on it",
         [](CGame& game, CChain& lone) { EXPECT_EQ(game.ExplodeAt(*lone.mLastBird), 0); }},
        {"a removal starting at it", [](CGame& game, CChain& lone)
         { EXPECT_EQ(game.RemoveChainBirds(lone, lone.mLastBird, lone.mLastBird), 0); }},
        {"a rocket",
         [](CGame& game, CChain& lone)
         {
             CBird rocket = *lone.mLastBird;
             rocket.kind = CBird::kRocket;
             rocket.state = CBird::kFlying;
             game.mFlyingBirds.assign(1, rocket);
             EXPECT_TRUE(lone.HitByShot(game, 0)) << "bounces off";
         }},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CGame& game = Started();
        // The lone chain is in slot 0, which makes it the first chain, and its head is its black
        // bird. The other chain shows that a removal does not reach across to a second black bird
        // either.
        CChain& lone = Lay(game, 0, {{8, 20}});
        CChain& other = Lay(game, 1, {{8, 80}, {1, 89}, {4, 98}});
        k.remove(game, lone);
        EXPECT_EQ(lone.mLastBird->state, CBird::kOnBoard);
        EXPECT_EQ(other.mLastBird->state, CBird::kOnBoard);
        // Only now may the lone chain end, by its own update and not by the removal. Its position
        // of 20 is then noted as the end runner's target.
        StepChains(game, 2);
        EXPECT_FALSE(lone.mInUse) << "down to its black bird, the chain dies";
        EXPECT_FLOAT_EQ(game.mEndRunnerTargets[0], 20);
        EXPECT_EQ(Colours(other), (std::vector<int32_t>{8, 1, 4}));
    }
}

TEST_F(Chains, TwoChainsOnAPathMergeKeepingTheirPositions)
{
    CGame& game = Started();
    // 32 pixels from the back chain's head to the front chain's black bird.
    CChain& front = Lay(game, 1, {{8, 35}, {2, 44}, {3, 53}});
    CChain& back = Lay(game, 0, {{8, 0}, {1, 9}, {1, 18}, {1, 27}});
    // Lay does not connect chains with each other, so the order on the path is set here, in both
    // directions.
    back.mChainAhead = &front;
    front.mChainBehind = &back;
    game.mTimers[CGame::kTimerStop].Start();
    StepChains(game, 1);
    EXPECT_FALSE(front.mInUse);
    // The back chain lives on and takes over the front chain's coloured birds. The front's black
    // bird disappears, since a chain has just one, at its back.
    EXPECT_EQ(Colours(back), (std::vector<int32_t>{8, 1, 1, 1, 2, 3}));
    EXPECT_FLOAT_EQ(back.mHead->pathPos, 53);
    EXPECT_EQ(back.mChainAhead, nullptr);
    EXPECT_EQ(Count(SOUND_BLACK_KAPUT), 1);
}

TEST_F(Chains, ActionChainsRollInAndAreFedAtTheBack)
{
    CGame& game = Started(CGame::kAction);
    PlayLevel.mPaths[0].mSecondMark = 100;
    game.BuildChain(0);
    CChain& chain = game.mChains[0];
    // The black bird and 40 others, laid 9 apart from -9 backwards: -9 - 40 x 9 = -369. The whole
    // chain starts before the beginning of the path.
    ASSERT_EQ(chain.mBirds.size(), 41u);
    EXPECT_FLOAT_EQ(chain.mHead->pathPos, -9);
    EXPECT_FLOAT_EQ(chain.mLastBird->pathPos, -369);
    StepChains(game, 1);
    EXPECT_FLOAT_EQ(chain.mLastBird->pathSpeed, 0.01f);
    // At 0.01 per update the speed would reach 1.51 after 151 updates, so the exact 1.0 shows the
    // cap.
    StepChains(game, 150);
    EXPECT_FLOAT_EQ(chain.mLastBird->pathSpeed, 1.0f) << "rolling in, up to 1.0";
    // Moves the last bird close to the start of the path, where the chain needs another bird. The
    // new last place is one spacing further back: -20 - 9 = -29.
    chain.mLastBird->pathPos = -20;
    StepChains(game, 1);
    EXPECT_EQ(chain.mBirds.size(), 42u);
    EXPECT_FLOAT_EQ(chain.mLastBird->pathPos, -29);
    EXPECT_FLOAT_EQ(chain.mLastBird->ahead->pathPos, -20);
}

TEST_F(Chains, AnAdventureChainWithoutColouredBirdsDiesAndLaunchesItsSuccessor)
{
    CGame& game = Started();
    game.mChains[0].mSuccessorPending = 1;
    CChain& chain = Lay(game, 0, {{8, 20}});
    // Has to come after Lay, which clears the flag.
    chain.mSuccessorPending = 1;
    // Sends the successor to slot 1, where the check below looks for it.
    ChainSlotCursor = 1;
    StepChains(game, 1);
    EXPECT_FALSE(chain.mInUse);
    EXPECT_TRUE(game.mChains[1].mInUse) << "the successor";
    EXPECT_EQ(game.mDiamonds.size(), 1u);
    EXPECT_EQ(game.mEndRunner.color, CBird::kLastBirdColor);
    // The end runner starts near the end of the 150-unit path and has the position where the chain
    // died, 20, as its target.
    EXPECT_FLOAT_EQ(game.mEndRunner.pathPos, 146);
    EXPECT_FLOAT_EQ(game.mEndRunnerTargets[0], 20);
}

} // namespace

namespace
{

// Uses the same helpers, but these tests drive the game itself, so each calls SkipIntro before the
// first update.
class LevelEnd : public Chains
{
};

TEST_F(LevelEnd, AChainAtThePathEndLosesAfterTheChainsRestAndALifeIsSpent)
{
    CGame& game = Started();
    SkipIntro(game);
    Profile().mLives[CGame::kAdventure] = 2;
    // A text that is not empty, so that the zero first byte at the end shows that the loss cleared
    // it.
    std::strcpy(Profile().mSavedGame[CGame::kAction], "saved");
    // The bird behind the head is at the end of the path.
    CChain& chain = Lay(game, 0, {{8, 132}, {1, 141}, {2, 149.95f}, {3, 149.99f}});
    int32_t updates = 0;
    while (!game.mLosing && updates < 100)
    {
        game.Update();
        ++updates;
    }
    ASSERT_TRUE(game.mLosing);
    EXPECT_EQ(Count(SOUND_DEFEAT), 1);
    int32_t wait = 0;
    // The loss timer does not start with mLosing: the remaining chain first has to run to the end
    // of the path. Each of these loops has a limit, so a state that never comes fails the test
    // instead of hanging it.
    while (!game.mTimers[CGame::kTimerLoss].IsRunning() && wait < 1000)
    {
        game.Update();
        ++wait;
    }
    ASSERT_TRUE(game.mTimers[CGame::kTimerLoss].IsRunning());
    EXPECT_FALSE(chain.mInUse) << "the black bird rolled to the end first";
    EXPECT_GT(wait, 20) << "the loss waits while a chain moves";
    int32_t loss = 0;
    while (game.mLosing && loss < 1000)
    {
        game.Update();
        ++loss;
    }
    EXPECT_EQ(loss, 399) << "the level again at 399 elapsed";
    EXPECT_EQ(Profile().mLives[CGame::kAdventure], 1);
    EXPECT_EQ(Profile().mSavedGame[CGame::kAction][0], 0);
    EXPECT_TRUE(game.mRunning);
}

TEST_F(LevelEnd, ALossWhoseResultUpdateWasMissedStillEnds)
{
    CGame& game = Started();
    SkipIntro(game);
    Profile().mLives[CGame::kAdventure] = 1;
    // No chain is in use, so there is nothing to wait for and the next update starts the loss
    // timer.
    game.mLosing = true;
    game.Update();
    ASSERT_TRUE(game.mTimers[CGame::kTimerLoss].IsRunning());
    // Updates without focus count the timer down past 399.
    game.SetInactive(true);
    for (int32_t i = 0; i < 450; ++i)
        game.Update();
    game.SetInactive(false);
    // The timer is now past 399, so a test for exactly that value would never be met. This one
    // update has to end the loss and take the last life.
    game.Update();
    EXPECT_FALSE(game.mLosing);
    EXPECT_EQ(Profile().mLives[CGame::kAdventure], 0);
}

TEST_F(LevelEnd, AGameOverResetsTheModeAndReturnsToTheMainMenu)
{
    CGame& game = Started();
    SkipIntro(game);
    Profile().mLives[CGame::kAdventure] = 0;
    Profile().mRunUnderWay[CGame::kAdventure] = 1;
    Profile().mGold[CGame::kAdventure] = 12;
    Profile().mScore[CGame::kAdventure] = 0; // no place in the table
    mApp->mGame = &game;
    game.mLosing = true;
    game.mLossStarted = true;
    // Sets the timer beyond the 399 at which a loss ends, so a single update brings the result.
    // With no lives left it is a game over and not another try.
    game.mTimers[CGame::kTimerLoss].Set(400, 1);
    game.Update();
    EXPECT_FALSE(game.mRunning);
    EXPECT_EQ(Profile().mRunUnderWay[CGame::kAdventure], 0);
    EXPECT_EQ(Profile().mGold[CGame::kAdventure], 0);
    EXPECT_EQ(Profile().mLives[CGame::kAdventure], 3) << "a new game of the mode";
    EXPECT_NE(mApp->mMainMenu, nullptr);
    mApp->mGame = nullptr;
}

TEST_F(LevelEnd, AGameOverWithAPlaceInTheTableCongratulates)
{
    CGame& game = Started();
    SkipIntro(game);
    Profile().mLives[CGame::kAdventure] = 0;
    Profile().mScore[CGame::kAdventure] = 4200;
    // Called directly, without the loss timer. The score has to enter the table before the mode is
    // reset, as the reset sets it to 0.
    game.ShowLevelResult();
    ASSERT_EQ(mApp->mDialogMap.count(1), 1u);
    EXPECT_EQ(Profile().mScore[CGame::kAdventure], 0);
    EXPECT_EQ(HighScoreTable.mLists[CGame::kAdventure].front().mScore, 4200);
}

TEST_F(LevelEnd, AWonLevelWaitsForTheEndRunAndOpensTheResultAfter498Updates)
{
    CGame& game = Started();
    SkipIntro(game);
    game.mFinished = true;
    game.mEndRunsLeft = 1;
    // The end runner on its way back from the path's end to where the chain died.
    game.mEndRunnerTargets[0] = 100;
    game.mEndRunner.path = &PlayLevel.mPaths[0];
    game.mEndRunner.pathIndex = 0;
    game.mEndRunner.pathPos = 146;
    game.mEndRunner.pathSpeed = -1.6f;
    game.mEndRunner.state = CBird::kOnBoard;
    int32_t updates = 0;
    while (game.mEndRunsLeft > 0 && updates < 100)
    {
        game.Update();
        ++updates;
    }
    // 46 / 1.6 = 28.75, so the runner passes 100 on the 29th update, at 146 - 46.4 = 99.6, and the
    // 30th notices it. The score follows from this: 46.4 x 10000 / 146 = 3178.
    EXPECT_EQ(updates, 30) << "46 units at 1.6, then the check";
    // Scored by path 0's length: (146 - position) x 10000 / 146, the position near 99.6.
    EXPECT_NEAR(LevelStats.mPoints, 3178, 2);
    EXPECT_EQ(Count(SOUND_WIN), 1);
    ASSERT_TRUE(game.mTimers[CGame::kTimerNext].IsRunning());
    int32_t next = 0;
    while (game.mRunning && next < 1000)
    {
        game.Update();
        ++next;
    }
    EXPECT_EQ(next, 498);
}

TEST_F(LevelEnd, AFinishedLevelOfFourPathsIsWonWhicheverPathItsLastChainDiesOn)
{
    for (int32_t path : {0, 3})
    {
        SCOPED_TRACE(path);
        CGame& game = Started(CGame::kAdventure, 4);
        SkipIntro(game);
        // One end run is due, not one per path. Waiting for four would leave the level unfinished,
        // as only one chain dies.
        ASSERT_EQ(game.mEndRunsLeft, 1);
        game.mFinished = true;
        Lay(game, 0, {{8, 20}}, path);
        int32_t updates = 0;
        while (!game.mTimers[CGame::kTimerNext].IsRunning() && updates < 1000)
        {
            game.Update();
            ++updates;
        }
        EXPECT_TRUE(game.mTimers[CGame::kTimerNext].IsRunning()) << "the level is won";
        EXPECT_EQ(game.mEndRunsLeft, 0);
        ASSERT_EQ(game.mEndRunnerTargets.size(), 4u);
        // There is one target for each path, found by the path's index and not by the chain's
        // slot: the chain is in slot 0 both times.
        EXPECT_FLOAT_EQ(game.mEndRunnerTargets[static_cast<size_t>(path)], 20);
        EXPECT_EQ(game.mEndRunner.pathIndex, path);
    }
}

TEST_F(LevelEnd, AFinishedActionLevelIsWonOnlyOnceItsChainIsClearedByThePlayer)
{
    CGame& game = Started(CGame::kAction);
    SkipIntro(game);
    game.mFinished = true;
    game.mEndRunsLeft = 1;
    // The black bird stands where an unfinished level would feed the chain; the head
    // settles and takes its run of three with it, leaving one bird of another colour.
    CChain& chain = Lay(game, 0, {{8, -20}, {1, -11}, {2, -2}, {2, 7}, {2, 16}});
    Settled(At(chain, 4));
    for (int32_t i = 0; i < 100; ++i)
        game.Update();
    EXPECT_EQ(Colours(chain), (std::vector<int32_t>{8, 1})) << "no bird fed at the back";
    EXPECT_TRUE(chain.mInUse) << "a coloured bird is left to clear";
    EXPECT_FALSE(game.mTimers[CGame::kTimerNext].IsRunning());
    EXPECT_EQ(game.mEndRunsLeft, 1);

    // Read while the chain is still alive; the end runner's target has to be this very place.
    const float diedAt = chain.mLastBird->pathPos;
    // Takes the last coloured bird, which is the head, as a player's shot would. The next update
    // finds only the black bird left.
    game.RemoveChainBirds(chain, chain.mHead, chain.mHead);
    game.Update();
    EXPECT_FALSE(chain.mInUse) << "down to its black bird, the chain dies";
    EXPECT_FLOAT_EQ(game.mEndRunnerTargets[0], diedAt);
    EXPECT_EQ(game.mDiamonds.size(), 1u);
    int32_t updates = 0;
    while (!game.mTimers[CGame::kTimerNext].IsRunning() && updates < 1000)
    {
        game.Update();
        ++updates;
    }
    ASSERT_TRUE(game.mTimers[CGame::kTimerNext].IsRunning());
    EXPECT_EQ(game.mEndRunsLeft, 0);
    EXPECT_GT(updates, 50) << "the end runner ran back along the path first";
    EXPECT_EQ(Count(SOUND_WIN), 1);
}

TEST_F(LevelEnd, AWonLevelLeavesItsFiguresAndFileToTheResultScreen)
{
    CGame& game = Started();
    SkipIntro(game);
    Profile().mScore[CGame::kAdventure] = 9000;
    // The figures differ where they can, so that most mix-ups of rows would show. The order here
    // is that of the structure; the screen's order is in the table of rows below.
    LevelStats = {3178, 7, 2, 1, 3, 4, 2};
    game.mFinished = true;
    // No end run is left, so the win can start without a runner.
    game.mEndRunsLeft = 0;
    mApp->mGame = &game;
    for (int32_t i = 0; i < 10 && !game.mTimers[CGame::kTimerNext].IsRunning(); ++i)
        game.Update();
    ASSERT_TRUE(game.mTimers[CGame::kTimerNext].IsRunning());
    for (int32_t i = 0; i < 498 && game.mRunning; ++i)
        game.Update();
    ASSERT_FALSE(game.mRunning);

    EXPECT_EQ(LastLevelResult.mLevel, &PlayLevel);
    EXPECT_EQ(LastLevelResult.mLevelFile, "data/levels/adventure/level1-1.lev");
    CMenuNextLevel* result = mApp->mMenuNextLevel;
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->mValues[CMenuNextLevel::kLevelScoreValue], "3,178");
    EXPECT_STREQ(result->mValues[CMenuNextLevel::kOverallValue], "9,000");
    // Shots, best chain, combo, coins, lost shots, diamonds.
    const char* const rows[] = {"7", "4", "3", "2", "2", "1"};
    for (int32_t row = 0; row < CMenuNextLevel::kStatRows; ++row)
        EXPECT_STREQ(result->mValues[CMenuNextLevel::kFirstRowValue + row], rows[row]) << row;
    // The profile already points at level 2 by now, so the title has to come from the result kept
    // in LastLevelResult and not from the player's current level.
    EXPECT_STREQ(result->mStageTitle, "Stage 1 - 1") << "the level just won";
    EXPECT_STREQ(result->mLevelName, "First steps");
    EXPECT_STREQ(result->mRecordText, "New record!");
    CLevelData stored;
    // Reads the level back from its file, which shows that the new record was saved and not just
    // changed in memory.
    ASSERT_TRUE(CLevelData::Read(LastLevelResult.mLevelFile, stored, 0, 800, 600, false));
    EXPECT_EQ(stored.mBestResult, 3178u);
    EXPECT_EQ(Profile().mCurrentLevel[CGame::kAdventure], 2) << "the player moved on";
    // The app was lent the fixture's game by plain pointer; it is taken back before the test ends.
    mApp->mGame = nullptr;
}

} // namespace
