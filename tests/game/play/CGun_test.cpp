/*
 * Checks how the gun of a play screen fills its queue, aims, fires, reloads, swaps birds and moves
 * along its rail. The fixture builds a running game and hands each test a gun already set up. A
 * test places the pointer, calls a gun or mouse method, steps the updates by hand, then reads the
 * gun, the flying birds and the sounds played. Pointer, game mode, images and random numbers live
 * outside the gun object, so a test must set those it depends on.
 */
#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CGun.h"
#include "game/shell/GameImages.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// A play screen whose level runs, with its gun set up between the layout's poles
// (x 0 and 699, 101 wide) for a queue of five.
class Gun : public PlayScreenTest
{
protected:
    CGame* mPlay = nullptr;
    CGun* mGun = nullptr;

    // Setup comes last because it fills the queue at once: the new birds take their colours from
    // levelColors, so the tests expect just 1 and 4.
    Gun()
    {
        mPlay = &MakeGame();
        CurrentGame = mPlay;
        mPlay->levelColors = {1, 4};
        mPlay->levelKinds = {0};
        mPlay->mRunning = true;
        mPlay->mSlideOffset = 0;
        mPlay->mTimers[CGame::kTimerIntro].Set(500, 0);
        mGun = &mPlay->mGun;
        mGun->Setup(5);
    }
    // The shared pointer is unsigned, so a negative argument would wrap to a huge coordinate.
    // Positions outside the window go through MouseDrag instead, which clamps them.
    void Point(int32_t x, int32_t y)
    {
        PlayMouseX = static_cast<uint32_t>(x);
        PlayMouseY = static_cast<uint32_t>(y);
    }
    // Raises the update counter before each gun update, so that whatever is timed by the counter
    // moves on. The game's own update is not called, so a test counts gun updates alone.
    void StepGun(int32_t updates)
    {
        for (int32_t i = 0; i < updates; ++i)
        {
            ++mPlay->mUpdateCount;
            mGun->Update();
        }
    }
};

TEST_F(Gun, StandsCentredOverItsSlotsBetweenThePoles)
{
    EXPECT_EQ(FieldLeft, 75u);
    EXPECT_EQ(FieldRight, 674u);
    EXPECT_EQ(mGun->length, 5);
    EXPECT_EQ(mGun->selected, 2);
    ASSERT_EQ(mGun->queue.size(), 5u);
    const float slotX[] = {300, 358, 416, 474};
    // Place 0 is the loaded bird at the muzzle, so a queue of five leaves four slots on the rail,
    // 58 apart. The gun stands five to the left of its selected slot: 358 gives 353 here, and
    // later 300 gives 295 and 416 gives 411.
    for (size_t j = 1; j < 5; ++j)
    {
        EXPECT_EQ(mGun->queue[j].x, slotX[j - 1]);
        EXPECT_EQ(mGun->queue[j].y, 565.0f);
        EXPECT_FALSE(mGun->queue[j].loaded);
    }
    EXPECT_TRUE(mGun->queue[0].loaded);
    EXPECT_EQ(mGun->x, 353);
    EXPECT_EQ(mGun->y, 510);
    EXPECT_EQ(mGun->gripX, 354);
    EXPECT_EQ(mGun->gripY, 550);
    for (const CBird& bird : mGun->queue)
    {
        EXPECT_EQ(bird.width, 0.0f) << "new birds grow from nothing";
        EXPECT_TRUE(bird.color == 1 || bird.color == 4);
    }

    mGun->Setup(20);
    EXPECT_EQ(mGun->length, 9) << "as many slots as the rail holds";
}

TEST_F(Gun, AimsWithinItsLimitsAndPlacesTheLoadedBirdAtTheMuzzle)
{
    Point(374, 300);
    // The pointer is straight above the pivot, so the angle is exactly 0 and the whole speed of 8
    // goes upwards, as a negative vy.
    mGun->Aim();
    EXPECT_EQ(mGun->angle, 0.0f);
    const CBird& loaded = mGun->queue[0];
    EXPECT_EQ(loaded.x, 351.0f);
    EXPECT_EQ(loaded.y, 492.0f);
    EXPECT_EQ(loaded.vx, 0.0f);
    EXPECT_EQ(loaded.vy, -8.0f);

    Point(474, 460);
    mGun->Aim();
    // The pointer is 100 to the right of the pivot's x of 374. An angle of 45 degrees then means
    // it is also 100 above it, which puts the pivot at y 560.
    EXPECT_NEAR(mGun->angle, -std::atan(1.0f), 1e-6f) << "negative to the right";
    const float angle = mGun->angle;
    const float x = loaded.x;

    // Seen from (374, 560) this point is 416 across and 5 up, about 1.56 rad; x 0 gives nearly the
    // same on the other side. The gun keeps its last angle and bird position rather than turning
    // as far as the limit.
    Point(790, 555);
    mGun->Aim();
    EXPECT_EQ(mGun->angle, angle) << "beyond 1.32 rad the aim holds";
    EXPECT_EQ(loaded.x, x);
    Point(0, 555);
    mGun->Aim();
    EXPECT_EQ(mGun->angle, angle);

    // The fixture sets this timer with 0, which lets the gun aim. With 251 a pointer straight
    // above leaves the angle at about -0.785 instead of bringing it back to 0.
    mPlay->mTimers[CGame::kTimerIntro].Set(500, 251);
    Point(374, 300);
    mGun->Aim();
    EXPECT_EQ(mGun->angle, angle) << "no aim before play begins";
}

TEST_F(Gun, FiresOnceUntilTheBarrelHasReloaded)
{
    MemoryImage barrel;
    barrel.Create(42, 420);
    barrel.mNumRows = 6;
    GameImages.mGunBirds[CGameImages::kGun][0] = &barrel;
    mGun->animDelay = 5;
    // New birds start at width 0. Without time to grow first, the zero widths checked after the
    // shot would prove nothing.
    StepGun(36);
    const int32_t slotColour = mGun->queue[2].color;

    Point(374, 300);
    mGun->OnMouseDown(1);
    ASSERT_EQ(mPlay->mFlyingBirds.size(), 1u);
    const CBird& shot = mPlay->mFlyingBirds[0];
    EXPECT_EQ(shot.state, CBird::kFlying);
    EXPECT_EQ(shot.scaleMode, 3) << "the shot stretches";
    EXPECT_EQ(LevelStats.mShots, 1);
    EXPECT_EQ(mGun->queue[0].color, slotColour) << "the selected slot's bird is loaded";
    EXPECT_EQ(mGun->queue[0].width, 0.0f);
    EXPECT_TRUE(mGun->queue[0].loaded);
    EXPECT_EQ(mGun->queue[2].width, 0.0f) << "a new bird grows in the slot";
    EXPECT_EQ(mApp->TakePlayed(), std::vector<int32_t>{SOUND_SHOT});

    // Starts the count from a known value, so the reload measured below does not depend on the
    // updates already run.
    mPlay->mUpdateCount = 0;
    mGun->OnMouseDown(1);
    EXPECT_EQ(mPlay->mFlyingBirds.size(), 1u) << "reloading";
    EXPECT_EQ(LevelStats.mShots, 2) << "every click counts as a shot";
    int32_t updates = 0;
    // The bound of 500 keeps a reload that never ends from hanging the test.
    while (mGun->reloadLeft != 0 && updates < 500)
    {
        StepGun(1);
        ++updates;
    }
    EXPECT_EQ(updates, 30) << "six cels of five updates";

    // A hundred rows at five updates each would need 500, so the 130 of the reload time ends it
    // first.
    barrel.mNumRows = 100;
    mGun->Fire();
    updates = 0;
    while (mGun->reloadLeft != 0 && updates < 500)
    {
        StepGun(1);
        ++updates;
    }
    EXPECT_EQ(updates, 130) << "or the reload time, whichever comes first";
    // The image is a local of this test, so the table must not keep its address afterwards.
    GameImages.mGunBirds[CGameImages::kGun][0] = nullptr;
}

TEST_F(Gun, SpecialShotsLeaveAsTheirKindAsks)
{
    Point(374, 300);
    mGun->Aim();
    CBird& loaded = mGun->queue[0];
    loaded.kind = CBird::kTripleRocket;
    loaded.vx = 2;
    loaded.vy = -6;
    mGun->Fire();
    ASSERT_EQ(mPlay->mFlyingBirds.size(), 3u);
    // The first rocket keeps the sideways speed of 2; the others get 3 less and 3 more.
    const float speeds[] = {2, -1, 5};
    for (size_t i = 0; i < 3; ++i)
    {
        const CBird& rocket = mPlay->mFlyingBirds[i];
        EXPECT_EQ(rocket.kind, CBird::kRocket);
        EXPECT_EQ(rocket.facing, 3);
        EXPECT_EQ(rocket.color, 0);
        EXPECT_EQ(rocket.vx, speeds[i]);
    }

    mPlay->mFlyingBirds.clear();
    // Ends the reload by hand so that the next shot can leave at once.
    mGun->reloadLeft = 0;
    // Below the gun line the gun does not aim, so the speeds stay those of the shot.
    Point(374, 599);
    mGun->queue[0].kind = CBird::kDrunk;
    mGun->queue[0].vx = 2;
    mGun->queue[0].vy = -6;
    mGun->Fire();
    ASSERT_EQ(mPlay->mFlyingBirds.size(), 1u);
    EXPECT_EQ(mPlay->mFlyingBirds[0].vx, 1.0f);
    EXPECT_EQ(mPlay->mFlyingBirds[0].vy, -3.0f);
    EXPECT_EQ(mGun->queue[0].vx, 2.0f) << "the next bird keeps the full speed";
    EXPECT_EQ(mGun->queue[0].vy, -6.0f);
}

TEST_F(Gun, SwapsSlidesAndDragsAlongTheRail)
{
    Point(374, 300);
    mGun->Aim();
    mGun->queue[0].color = 1;
    mGun->queue[2].color = 4;
    const float slotX = mGun->queue[2].x;
    // The swap exchanges the birds' colours, while x and the loaded flag belong to the place.
    // Exchanging those too would put the muzzle position into the slot.
    mGun->OnMouseDown(-1);
    EXPECT_EQ(mGun->queue[0].color, 4);
    EXPECT_EQ(mGun->queue[2].color, 1);
    EXPECT_EQ(mGun->queue[2].x, slotX) << "each place keeps its position";
    EXPECT_TRUE(mGun->queue[0].loaded);
    EXPECT_FALSE(mGun->queue[2].loaded);
    EXPECT_EQ(mApp->TakePlayed(), std::vector<int32_t>{SOUND_SWAP});

    // A click below the gun line on another slot slides there.
    Point(310, 570);
    mGun->Aim();
    EXPECT_EQ(mGun->hovered, 1);
    mGun->OnMouseDown(1);
    EXPECT_EQ(mGun->state, CGun::kSliding);
    EXPECT_EQ(mApp->TakePlayed(), std::vector<int32_t>{SOUND_GUN_MOVE});
    // Twenty updates are enough for the 58 between two neighbouring slots.
    StepGun(20);
    EXPECT_EQ(mGun->state, CGun::kIdle);
    EXPECT_EQ(mGun->selected, 1);
    EXPECT_EQ(mGun->x, 295);
    EXPECT_TRUE(mPlay->mFlyingBirds.empty());

    // The wheel goes one slot at a time, never onto the loaded bird or past the last slot.
    mPlay->MouseWheel(-1);
    EXPECT_EQ(mGun->state, CGun::kIdle);
    mPlay->MouseWheel(1);
    EXPECT_EQ(mGun->hovered, 2);
    StepGun(20);
    EXPECT_EQ(mGun->selected, 2);

    // The grip drags the gun; dropped between slots it snaps to the nearer one.
    Point(mGun->gripX + 5, mGun->gripY + 5);
    mGun->OnMouseDown(1);
    EXPECT_EQ(mGun->state, CGun::kDragged);
    mPlay->MouseDrag(-200, 700);
    EXPECT_EQ(PlayMouseX, 0u) << "the pointer is held inside the window";
    EXPECT_EQ(PlayMouseY, 599u);
    StepGun(1);
    EXPECT_EQ(mGun->x, 295) << "no further than the first slot";
    Point(411, 560);
    StepGun(1);
    mGun->OnMouseUp();
    StepGun(1);
    EXPECT_EQ(mGun->state, CGun::kIdle);
    EXPECT_EQ(mGun->selected, 3);
    EXPECT_EQ(mGun->x, 411);
}

TEST_F(Gun, ABeginnerDrawsOnceMoreAfterThreeEqualPicks)
{
    Profile().mDifficulty[0] = 0;
    // With a single colour in each list the result does not depend on the random numbers, so it
    // tells which list was used.
    mPlay->colorsInPlay = {4};
    SeedRand(7);
    for (int32_t pick = 0; pick < 3; ++pick)
        EXPECT_EQ(mGun->PickNextColor(false), 4);
    // Three picks that use 1, 1 and 2 draws leave the generator at its fifth number. Reseeding and
    // discarding four must therefore lead to the same value.
    const int32_t next = Rand();
    SeedRand(7);
    for (int32_t draw = 0; draw < 4; ++draw)
        Rand();
    EXPECT_EQ(Rand(), next) << "the third equal pick draws twice";

    // Without colours in play, and in action mode, the level's colours are drawn.
    mPlay->colorsInPlay.clear();
    mPlay->levelColors = {6};
    EXPECT_EQ(mGun->PickNextColor(true), 6);
    GameMode = CGame::kAction;
    mPlay->colorsInPlay = {2};
    EXPECT_EQ(mGun->PickNextColor(false), 6);
    GameMode = CGame::kAdventure;
    Profile().mDifficulty[0] = 2;
    EXPECT_EQ(mGun->PickNextColor(false), 2);

    // A loaded bird whose colour left the board takes one still in play.
    mGun->queue[0].color = 5;
    mGun->queue[0].kind = CBird::kPlain;
    mGun->RefreshColors();
    EXPECT_EQ(mGun->queue[0].color, 2);
}

} // namespace
