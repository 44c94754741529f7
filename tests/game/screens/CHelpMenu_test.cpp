/*
 * Plays the help screen's demo of two guns update by update and checks aiming, firing, reloading,
 * wall bounces, bird swaps and the choice of picture. The fixture writes the layout list and sets
 * the sound ids before it opens the screen, then tests either step the app or change the demo's
 * birds and counters directly. Gun 0 depends on mShotInFlight: while it is 1 the gun neither turns
 * nor fires, and either the end of the fire animation or the end of the reload sets it back to 0.
 * Sounds are read by emptying the app's list of played ids.
 */
#include "game/screens/CHelpMenu.h"

#include "framework/graphics/MemoryImage.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// Gun 0 at (190, 290) turns about (211, 340), gun 1 at (310, 290) about (331, 340).
class HelpDemo : public MenuTest
{
protected:
    // The ids differ from each other and from 0, so a bounce and an exit can be told apart; any of
    // the three counts as a bounce.
    static constexpr int32_t kBounce[3] = {51, 52, 53};
    static constexpr int32_t kOut = 54;
    CHelpMenu* mHelp = nullptr;

    HelpDemo()
    {
        mData.WriteList("help", {{"gun1", 190, 290, 42, 70, 0},
                                 {"gun2", 310, 290, 42, 70, 0},
                                 {"ok", 469, 518, 171, 48, 0},
                                 {"stolb_left", 0, 40, 101, 560, 0},
                                 {"stolb_right", 699, 40, 101, 560, 0}});
        SOUND_STOLB_0 = kBounce[0];
        SOUND_STOLB_1 = kBounce[1];
        SOUND_STOLB_2 = kBounce[2];
        SOUND_OUT_SCREEN = kOut;
        AddPlayer("Ann");
        mApp.ShowHelpMenu(0, 100);
        mHelp = mApp.mHelpMenu;
    }
    // The sound ids are globals that outlive the fixture, so they go back to 0.
    ~HelpDemo() override { SOUND_STOLB_0 = SOUND_STOLB_1 = SOUND_STOLB_2 = SOUND_OUT_SCREEN = 0; }

    // Returns a reference, so tests read and change the live bird of the demo.
    CBird& Demo(int32_t index) { return mHelp->mDemoBirds[index]; }

    // How many of the played sounds were wall bounces and how many left the screen.
    std::pair<int32_t, int32_t> CountShotSounds()
    {
        // Taking the played sounds empties the list, so each call counts only what was heard since
        // the last one.
        int32_t bounces = 0;
        int32_t outs = 0;
        for (int32_t id : mApp.TakePlayed())
        {
            bounces += id == kBounce[0] || id == kBounce[1] || id == kBounce[2];
            outs += id == kOut;
        }
        return {bounces, outs};
    }
};

TEST_F(HelpDemo, TheGunsStartAimedWithTheirBirdsInPlace)
{
    // Gun 0 aims at (200, 10), gun 1 at (540, 10); the queued birds stand below the guns.
    EXPECT_NEAR(mHelp->mGunAngle[0], std::atan(11.0 / 330.0), 1e-9);
    // The angle is the arctangent of (pivot x - aim x) / (pivot y - aim y): here (331 - 540) /
    // (340 - 10) = -209 / 330, negative because the aim lies to the right.
    EXPECT_NEAR(mHelp->mGunAngle[1], std::atan(-209.0 / 330.0), 1e-9);
    EXPECT_TRUE(Demo(CHelpMenu::kGun0Loaded).loaded);
    EXPECT_TRUE(Demo(CHelpMenu::kGun1Loaded).loaded);
    EXPECT_FALSE(Demo(CHelpMenu::kGun0Next).loaded);
    // The queued bird stands 5 right of and 55 below the gun's corner: 190 + 5 = 195 and 290 + 55
    // = 345.
    EXPECT_EQ(Demo(CHelpMenu::kGun0Next).x, 195);
    EXPECT_EQ(Demo(CHelpMenu::kGun0Next).y, 345);
    EXPECT_EQ(Demo(CHelpMenu::kGun1Next).x, 315);
    EXPECT_EQ(Demo(CHelpMenu::kShot).state, CBird::kRemoved);
    for (int32_t index = CHelpMenu::kGun0Loaded; index <= CHelpMenu::kGun1Next; ++index)
    {
        EXPECT_EQ(Demo(index).state, CBird::kQueued);
        EXPECT_LT(Demo(index).color, 7);
    }
}

TEST_F(HelpDemo, AimingTurnsWithinTheLimitAndOnlyTowardTargetsAbove)
{
    // None of the turning cases ends at 0.25, so a gun that kept its angle cannot be mistaken for
    // one that turned.
    const double start = 0.25;
    const struct
    {
        int32_t x, y;
        bool turns;
        double angle;
    } cases[] = {
        {331, 10, true, 0.0},              // straight up
        {231, 240, true, std::atan(1.0)},  // up and to the left is positive
        {431, 240, true, -std::atan(1.0)}, // to the right negative
        {3000, 339, false, 0},             // beyond 1.32 rad
        {-3000, 339, false, 0},            // the same to the left
        {500, 340, false, 0},              // at the pivot's height
        {331, 400, false, 0},              // below it
    };
    for (const auto& c : cases)
    {
        mHelp->mGunAngle[1] = start;
        CBird& loaded = Demo(CHelpMenu::kGun1Loaded);
        // A position the aiming would not produce, to show whether the bird was placed at all.
        loaded.x = loaded.y = -5;
        loaded.angle = 0;
        mHelp->AimDemoGun(1, c.x, c.y);
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        if (!c.turns)
        {
            EXPECT_EQ(mHelp->mGunAngle[1], start);
            EXPECT_EQ(loaded.x, -5);
            // A target above the pivot but past the limit still gives the bird the gun's old angle
            // of 0.25, though not a new position. For targets at or below the pivot the bird's
            // angle is left unchecked.
            if (c.y < 340)
            {
                EXPECT_FLOAT_EQ(loaded.angle, static_cast<float>(start));
            }
            continue;
        }
        EXPECT_NEAR(mHelp->mGunAngle[1], c.angle, 1e-9);
        EXPECT_FLOAT_EQ(loaded.angle, static_cast<float>(c.angle));
        // The bird sits 45 px out along the aim, its speed 8 along it.
        const double dx = -std::sin(c.angle);
        const double dy = -std::cos(c.angle);
        // The 23 takes the turning point to the bird's corner. Aimed straight up, the bird is at x
        // 331 - 23 = 308 and y 340 - 23 - 45 = 272, with vy -8.
        EXPECT_NEAR(loaded.x, 331 - 23 + 45 * dx, 1e-3);
        EXPECT_NEAR(loaded.y, 340 - 23 + 45 * dy, 1e-3);
        EXPECT_NEAR(loaded.vx, 8 * dx, 1e-4);
        EXPECT_NEAR(loaded.vy, 8 * dy, 1e-4);
    }

    // Gun 0 holds still while its shot flies.
    mHelp->mShotInFlight = 1;
    mHelp->mGunAngle[0] = start;
    // This target is straight above gun 0's pivot and would turn it to 0, so an angle still at
    // 0.25 shows that the gun is held.
    mHelp->AimDemoGun(0, 211, 10);
    EXPECT_EQ(mHelp->mGunAngle[0], start);
}

TEST_F(HelpDemo, GunZeroSweepsFiresReloadsAndTheShotBouncesOnceAndLeaves)
{
    // Read before the shot, because the reload hands this colour on to the loaded bird.
    const int32_t nextColour = Demo(CHelpMenu::kGun0Next).color;
    // From 200 down to 0 in steps of 4, then the shot goes on the next update.
    mApp.Step(50);
    EXPECT_EQ(mHelp->mAimX[0], 0);
    EXPECT_EQ(mHelp->mShotInFlight, 0);
    mApp.Step(1);
    ASSERT_EQ(mHelp->mShotInFlight, 1);
    EXPECT_EQ(mHelp->mReloadCountdown, 129);
    // A reference to the shot's slot, so the loop below sees its state change while it flies.
    const CBird& shot = Demo(CHelpMenu::kShot);
    EXPECT_EQ(shot.state, CBird::kFlying);
    EXPECT_LT(shot.vx, 0) << "fired up and to the left";
    const CBird& reloaded = Demo(CHelpMenu::kGun0Loaded);
    EXPECT_EQ(reloaded.color, nextColour);
    EXPECT_TRUE(reloaded.loaded);
    EXPECT_EQ(reloaded.state, CBird::kQueued);
    EXPECT_LT(reloaded.width, 36) << "the new loaded bird grows from nothing";

    // The six-cel fire animation, one cel per ten updates, frees the gun, which then sweeps
    // right; the shot meanwhile bounces off the wall once and leaves the screen.
    mApp.TakePlayed();
    // Zero can mean "not yet" for the two update numbers, which start at 1, but 0 is a valid aim,
    // so sweptTo starts at -1.
    int32_t reload = 0;
    int32_t sweptTo = -1;
    int32_t gone = 0;
    for (int32_t update = 1; update <= 200 && (sweptTo < 0 || !gone); ++update)
    {
        mApp.Step(1);
        // The aim is read one update after the gun is freed, through the else branch, so it shows
        // exactly one step of 4 from 0.
        if (!reload && mHelp->mShotInFlight == 0)
        {
            reload = update;
            EXPECT_EQ(mHelp->mFireFrame, 0);
        }
        else if (reload && sweptTo < 0)
        {
            sweptTo = mHelp->mAimX[0];
        }
        if (!gone && shot.state == CBird::kRemoved)
            gone = update;
    }
    // Six cels of ten updates make at most 60. The reload countdown still had 129 to go at the
    // shot, so it is the animation that frees the gun here.
    EXPECT_GE(reload, 50);
    EXPECT_LE(reload, 60);
    EXPECT_EQ(sweptTo, 4);
    EXPECT_GT(gone, 0);
    EXPECT_EQ(CountShotSounds(), std::make_pair(1, 1));
    EXPECT_EQ(Demo(CHelpMenu::kGun0Loaded).width, 36);
    EXPECT_EQ(Demo(CHelpMenu::kGun0Next).width, 36);
    EXPECT_EQ(Demo(CHelpMenu::kGun0Next).scaleMode, 0);
}

TEST_F(HelpDemo, TheWallThrowsTheShotBackOneStepLate)
{
    // A free gun could fire and overwrite the shot set up below.
    mHelp->mShotInFlight = 1; // gun 0 holds still
    CBird& shot = Demo(CHelpMenu::kShot);
    shot.state = CBird::kFlying;
    shot.x = 78;
    shot.y = 300;
    shot.vx = -3;
    shot.vy = 0;
    shot.angle = 0.5f;
    mApp.TakePlayed();
    // At x 75 the next x would be 72, inside the wall's 4 px: this step moves +2.
    mApp.Step(1);
    // The slowed step is used once: 75 + 2 = 77, after which the speed is the full 3 and 77 + 3 =
    // 80. The sound comes with the hit, while the angle turns over one step later, together with
    // the full speed.
    EXPECT_EQ(shot.x, 75);
    EXPECT_EQ(shot.vx, 2);
    EXPECT_EQ(CountShotSounds(), std::make_pair(1, 0));
    mApp.Step(1);
    EXPECT_EQ(shot.x, 77);
    EXPECT_EQ(shot.vx, 3);
    EXPECT_FLOAT_EQ(shot.angle, -0.5f);
    mApp.Step(1);
    EXPECT_EQ(shot.x, 80);
    EXPECT_EQ(CountShotSounds(), std::make_pair(0, 0));
}

TEST_F(HelpDemo, ABirdIsGoneOnlyPastTheScreensEdges)
{
    const struct
    {
        float x, y;
        bool gone;
    } cases[] = {{801, 300, true}, {800, 300, false}, {-87, 300, true}, {-86, 300, false},
                 {400, 601, true}, {400, 600, false}, {400, -87, true}, {400, -86, false}};
    CBird bird;
    // The state does not change whether the bird counts as gone, only whether a sound is played.
    for (int32_t state : {CBird::kFlying, CBird::kQueued})
    {
        bird.state = state;
        for (const auto& c : cases)
        {
            bird.x = c.x;
            bird.y = c.y;
            // Drops sounds of the case before, so the count belongs to this bird alone.
            mApp.TakePlayed();
            EXPECT_EQ(mHelp->IsDemoBirdGone(bird), c.gone) << c.x << ", " << c.y;
            // Only a shot in flight is heard leaving.
            const int32_t heard = c.gone && state == CBird::kFlying ? 1 : 0;
            EXPECT_EQ(CountShotSounds().second, heard);
        }
    }
}

TEST_F(HelpDemo, GunOneSwapsItsBirdsEvery101Updates)
{
    // A countdown at 0 makes the next update swap. The following 100 updates leave the birds alone
    // and the 101st swaps them back.
    mHelp->mSwapCountdown = 0;
    Demo(CHelpMenu::kGun1Loaded).color = 1;
    Demo(CHelpMenu::kGun1Next).color = 4;
    mApp.Step(1);
    EXPECT_EQ(Demo(CHelpMenu::kGun1Loaded).color, 4);
    EXPECT_EQ(Demo(CHelpMenu::kGun1Next).color, 1);
    mApp.Step(100);
    EXPECT_EQ(Demo(CHelpMenu::kGun1Loaded).color, 4);
    mApp.Step(1);
    EXPECT_EQ(Demo(CHelpMenu::kGun1Loaded).color, 1);
    EXPECT_EQ(Demo(CHelpMenu::kGun1Next).color, 4);
}

TEST_F(HelpDemo, EachModeShowsItsPictureAndActionFallsBackToTheListModesOne)
{
    struct Case
    {
        int32_t mode;
        bool actionPicture;
        MemoryImage* picture;
        const int32_t* rect;
    };
    // Kept aside because the loop sets the field to null for the fallback case. It must not be
    // null itself, or the third case would prove nothing.
    MemoryImage* const action = mHelp->mHowTo3;
    ASSERT_NE(action, nullptr);
    ASSERT_NE(mHelp->mHowTo1, nullptr);
    const Case kCases[] = {
        {0, true, mHelp->mHowTo1, mHelp->mHowTo1Rect},
        {1, true, mHelp->mHowTo2, mHelp->mHowTo2Rect},
        {2, true, action, mHelp->mHowTo3Rect},
        // Data without the action picture shows the adventure one there.
        {2, false, mHelp->mHowTo1, mHelp->mHowTo1Rect},
    };
    for (const Case& c : kCases)
    {
        mHelp->mShownMode = c.mode;
        mHelp->mHowTo3 = c.actionPicture ? action : nullptr;
        const int32_t* rect = nullptr;
        EXPECT_EQ(mHelp->ModePicture(&rect), c.picture) << "mode " << c.mode;
        EXPECT_EQ(rect, c.rect) << "mode " << c.mode;
    }
    EXPECT_EQ(mHelp->mHowTo3Rect[0], 150);
}

TEST_F(HelpDemo, AFireAnimationLongerThanTheReloadStillFreesTheGun)
{
    // Cels beyond what 130 updates play: the reload's end frees the gun anyway.
    MemoryImage* gun = GameImages.mGunBirds[CGameImages::kGun][0];
    ASSERT_NE(gun, nullptr);
    // Twenty cels at ten updates each would take 200 updates, well past the reload's 130.
    gun->mNumRows = 20;
    mApp.Step(51);
    ASSERT_EQ(mHelp->mShotInFlight, 1);
    // The update that fired has already used one of the 130, so 129 are left.
    EXPECT_EQ(mApp.StepUntil([&] { return mHelp->mShotInFlight == 0; }, 200), 129);
    EXPECT_EQ(mHelp->mFireFrame, 0);
    mApp.Draw();
}

} // namespace
