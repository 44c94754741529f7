/*
 * Checks single birds by setting their fields by hand, stepping them with Update and comparing the
 * numbers that come out: size, path position, speed, angle, glow and animation. The tests build no
 * chain; where neighbours matter, a two-element list takes its place. Globals such as GameMode,
 * FieldLeft and PathDirectionTable are set before the call that depends on them, because the same
 * call gives other results in other modes. Side effects are read back from LevelStats,
 * GlobalParticles and the list of played sounds.
 */
#include "game/play/BirdColorTable.h"
#include "game/play/CBird.h"
#include "game/play/CGun.h"
#include "game/play/PathDirections.h"
#include "game/play/PlayState.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/screens/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class Birds : public ScreenTest
{
protected:
    // Numbered ids let the tests tell one played sound from another. The destructor switches the
    // numbering off again, so that it does not carry over to other fixtures.
    Birds() { NumberSoundIds(true); }
    ~Birds() override { NumberSoundIds(false); }

    static CBird Flying(float x, float y, float vx)
    {
        CBird bird;
        bird.state = CBird::kFlying;
        bird.x = x;
        bird.y = y;
        bird.vx = vx;
        return bird;
    }
    static int32_t Updates(CBird& bird, int32_t limit = 1000)
    {
        // Counts the updates a size change takes. Without a reset a bird keeps its mode at the
        // target size, so IsScaleDone has to end the loop as well; the limit ends it if the target
        // is never reached.
        int32_t updates = 0;
        while (bird.scaleMode != 0 && !bird.IsScaleDone() && updates < limit)
        {
            bird.Update();
            ++updates;
        }
        return updates;
    }
};

TEST_F(Birds, AQueuedBirdGrowsFromNothingTurningUnlessItIsLoaded)
{
    for (bool loaded : {false, true})
    {
        CBird bird;
        bird.state = CBird::kQueued;
        bird.loaded = loaded;
        bird.width = bird.height = 0;
        // Growing from 0 to the normal 36 pixels at 1 per update takes 36 updates. An unloaded
        // bird turns by 0.1 in each, so it ends at 36 x 0.1 = 3.6. On arrival the reset clears
        // both the mode and resetPending.
        bird.ResetScale(1.0f);
        EXPECT_EQ(bird.scaleMode, 1);
        int32_t updates = 0;
        while (bird.scaleMode != 0 && updates < 100)
        {
            bird.Update();
            ++updates;
        }
        EXPECT_EQ(updates, 36);
        EXPECT_EQ(bird.width, 36.0f);
        EXPECT_EQ(bird.height, 36.0f);
        EXPECT_FALSE(bird.resetPending);
        EXPECT_NEAR(bird.angle, loaded ? 0.0f : 3.6f, 1e-4f);
    }
}

TEST_F(Birds, SizeChangesPickTheirModeStepAndShift)
{
    struct Case
    {
        int32_t mode; // game mode
        float widthFactor, heightFactor, step;
        int8_t dir;
        int8_t scaleMode;
        float targetWidth, targetHeight, usedStep, pathAfter;
    };
    const Case cases[] = {
        // The shot's stretch: half as wide, 1.6 times as high, one pixel per update.
        {0, 0.5f, 1.6f, 3.0f, 0, 3, 18.0f, 57.6f, 1.0f, 50.0f},
        // Shrinking along a path shifts back by the width given up, in whole units.
        {0, 0.5f, 0.5f, 1.0f, 1, 4, 18.0f, 18.0f, 1.0f, 45.0f},
        {2, 0.5f, 0.5f, 1.0f, -1, 4, 18.0f, 18.0f, 1.0f, 55.0f},
        // Growing never shifts; the grid takes the step it is given.
        {1, 2.0f, 0.5f, 3.0f, 1, 2, 72.0f, 18.0f, 3.0f, 50.0f},
        {1, 2.0f, 2.0f, 3.0f, 0, 1, 72.0f, 72.0f, 3.0f, 50.0f},
    };
    for (const Case& c : cases)
    {
        GameMode = c.mode;
        CBird bird;
        bird.state = CBird::kSettling;
        bird.pathPos = 50;
        // The factors apply to the default size of 36 x 36: 0.5 gives 18 and 1.6 gives 57.6. With
        // dir 1 a bird that gives up 18 pixels goes from position 50 back to 45, with dir -1 it
        // goes on to 55, and with dir 0 it stays.
        bird.StartScale(c.widthFactor, c.heightFactor, c.step, c.dir);
        EXPECT_EQ(bird.scaleMode, c.scaleMode);
        EXPECT_EQ(bird.scaleStep, c.usedStep);
        Updates(bird);
        // Ten updates past the end show that size and position hold still at the target, although
        // the mode is still set.
        for (int32_t i = 0; i < 10; ++i)
            bird.Update();
        EXPECT_EQ(bird.width, c.targetWidth);
        EXPECT_FLOAT_EQ(bird.height, c.targetHeight);
        EXPECT_EQ(bird.pathPos, c.pathAfter) << "factors " << c.widthFactor << ", dir " << +c.dir;
        EXPECT_EQ(bird.scaleMode, c.scaleMode) << "no reset asked: the mode stays";
    }
}

TEST_F(Birds, ANewSizeChangeDuringAResetJumpsToItsTargets)
{
    CBird bird;
    bird.state = CBird::kSettling;
    bird.width = bird.height = 10;
    bird.ResetScale(1.0f);
    // One update takes the size from 10 to 11, far short of 36. The new change then doubles the
    // current 11, not the normal size, and sets 22 at once.
    bird.Update();
    bird.StartScale(2.0f, 2.0f, 1.0f, 0);
    EXPECT_FALSE(bird.resetPending);
    EXPECT_EQ(bird.width, 22.0f);
    EXPECT_EQ(bird.height, 22.0f);
}

TEST_F(Birds, ContactsByTheDistanceAlongThePath)
{
    struct Case
    {
        float gapUnits; // between the positions
        int32_t contact, touches;
    };
    const Case cases[] = {
        {8.0f, 2, 2},   // 32 px: overlapping
        {8.74f, 1, 2},  // 34.96 px rounds up to 35 for contact, down to 34 for touching
        {9.5f, 1, 1},   // 38 px: still touching
        {9.53f, 0, 1},  // 38.12 px: a gap
        {11.7f, 0, 1},  // 46.8 px: still counted with a run
        {11.75f, 0, 0}, // 47 px: not any more
    };
    for (const Case& c : cases)
    {
        std::list<CBird> chain(2);
        CBird& behind = chain.front();
        CBird& ahead = chain.back();
        behind.pathPos = 10;
        ahead.pathPos = 10 + c.gapUnits;
        // The iterators alone do not make a link: until hasAhead and hasBehind are set, the
        // contact is reported as -1.
        behind.ahead = std::prev(chain.end());
        ahead.behind = chain.begin();
        EXPECT_EQ(behind.ContactAhead(), -1) << "no link yet";
        behind.hasAhead = ahead.hasBehind = true;
        EXPECT_EQ(behind.ContactAhead(), c.contact) << c.gapUnits;
        EXPECT_EQ(ahead.ContactBehind(), c.contact) << c.gapUnits;
        EXPECT_EQ(behind.TouchesAhead(), c.touches) << c.gapUnits;
        EXPECT_EQ(ahead.TouchesBehind(), c.touches) << c.gapUnits;
        // The size change outweighs the distance. In the last row the 47 px gap gave 0 a moment
        // ago and now gives 2.
        ahead.scaleMode = 1;
        EXPECT_EQ(behind.TouchesAhead(), 2) << "a neighbour changing size counts as touching";
    }
}

TEST_F(Birds, WallsTurnAFlyingBirdOverTwoStepsWithFeathersAndASound)
{
    FieldLeft = 100;
    FieldRight = 700;
    // The limit lies 8 pixels left of FieldLeft: 95 - 3 = 92 just meets it, while 95 - 3.5 = 91.5
    // passes it by 0.5.
    CBird grazing = Flying(95, 300, -3.0f);
    EXPECT_FALSE(grazing.BounceLeftWall()) << "x + vx equal to the limit is no bounce";

    CBird bird = Flying(95, 300, -3.5f);
    bird.angle = 0.3f;
    EXPECT_TRUE(bird.BounceLeftWall());
    EXPECT_EQ(bird.vx, -0.5f) << "it keeps moving by its overshoot";
    EXPECT_TRUE(bird.bounced);
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 1u);
    const std::vector<int32_t> played = mApp.TakePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == SOUND_STOLB_0 || played[0] == SOUND_STOLB_1 ||
                played[0] == SOUND_STOLB_2);
    // Second step of the bounce: once the bird has moved by its overshoot, the next call brings
    // back the full speed with its sign turned, mirrors the angle and clears bounced. It returns
    // false and adds neither sound nor feathers, so the counts below grow by the right wall's
    // bounce alone.
    bird.x += bird.vx;
    EXPECT_FALSE(bird.BounceLeftWall());
    EXPECT_EQ(bird.vx, 3.5f);
    EXPECT_EQ(bird.angle, -0.3f);
    EXPECT_FALSE(bird.bounced);

    CBird right = Flying(710, 300, 6.0f);
    EXPECT_TRUE(right.BounceRightWall());
    EXPECT_EQ(right.vx, 735.0f - 736.0f);
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 2u);
    EXPECT_EQ(mApp.TakePlayed().size(), 1u);

    // The aim guide bounces silently and sheds nothing.
    CBird guide = Flying(95, 300, -3.5f);
    guide.state = CBird::kQueued;
    guide.kind = CBird::kAimGuide;
    EXPECT_TRUE(guide.BounceLeftWall());
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 2u);
    EXPECT_TRUE(mApp.TakePlayed().empty());
}

TEST_F(Birds, LeavingTheFieldCountsALostShotOnlyForAShot)
{
    struct Case
    {
        float x, y;
        bool off;
    };
    const Case cases[] = {{800, 0, false}, {800.5f, 0, true}, {-86, 0, false}, {-86.5f, 0, true},
                          {0, 600, false}, {0, 600.5f, true}, {0, -87, true}};
    for (const Case& c : cases)
    {
        CBird bird = Flying(c.x, c.y, 0);
        EXPECT_EQ(bird.IsOffField(), c.off) << c.x << ", " << c.y;
    }
    // Four of the seven rows are off the field, hence four lost shots and four sounds. The edges
    // themselves (800, 600 and -86) still count as inside.
    EXPECT_EQ(LevelStats.mLostShots, 4);
    EXPECT_EQ(mApp.TakePlayed(), std::vector<int32_t>(4, SOUND_OUT_SCREEN));
    CBird queued = Flying(900, 0, 0);
    queued.state = CBird::kQueued;
    EXPECT_TRUE(queued.IsOffField());
    EXPECT_EQ(LevelStats.mLostShots, 4);
}

TEST_F(Birds, AChainBirdsBonusRunsOutButAGridBirdKeepsIt)
{
    for (int32_t mode : {0, 1})
    {
        GameMode = mode;
        CBird bird;
        bird.state = CBird::kOnBoard;
        bird.color = 2;
        bird.kind = 3;
        bird.bonusTime = 2;
        bird.Update();
        bird.Update();
        EXPECT_EQ(bird.kind, 3) << "the bonus lasts while its time runs";
        // A time of 2 covers two updates. The third finds it used up and makes the bird plain,
        // except in mode 1.
        bird.Update();
        EXPECT_EQ(bird.kind, mode == 1 ? 3 : 0);
    }
}

TEST_F(Birds, TheGlowSwingsBetweenTheColoursBounds)
{
    CBird bird;
    bird.state = CBird::kQueued;
    bird.color = 1;
    bird.kind = CBird::kBomb;
    // The update paints with the starting level of 100 and only then steps it to 101, so the
    // expected colour is worked out from 100.
    bird.Update();
    const BirdGlow& glow = BirdGlowTable[1];
    const uint32_t rgb = mApp.HSLToRGB(glow.Hue(), glow.Saturation(), 100);
    EXPECT_EQ(bird.glowColor,
              Color(static_cast<int32_t>(rgb >> 16 & 0xFF), static_cast<int32_t>(rgb >> 8 & 0xFF),
                    static_cast<int32_t>(rgb & 0xFF), 255))
        << "the colour of the level before the step";
    EXPECT_EQ(bird.glowLevel, 101);

    // Both start values give way to the first sample. The 400 updates leave room for the level to
    // climb to its upper bound and fall to its lower one.
    int32_t highest = 0;
    int32_t lowest = 255;
    for (int32_t i = 0; i < 400; ++i)
    {
        bird.Update();
        highest = std::max<int32_t>(highest, bird.glowLevel);
        lowest = std::min<int32_t>(lowest, bird.glowLevel);
    }
    EXPECT_EQ(highest, glow.High());
    EXPECT_EQ(lowest, glow.Low());
}

TEST_F(Birds, APathBirdRisesOnSteepStretchesAndSitsDownWhenIdle)
{
    GameMode = 0;
    PathDirectionTable.resize(1);
    // Flat, then straight down.
    PathDirectionTable[0].mAngles = {0.0f, 0.0f, -1.57f, -1.57f, 0.0f};
    PathDirectionTable[0].mLeftward.assign(5, false);

    CBird idle;
    idle.state = CBird::kOnBoard;
    idle.pathPos = 0.5f;
    for (int32_t i = 0; i < 20; ++i)
        idle.Update();
    EXPECT_EQ(idle.animMode, 0);
    idle.Update();
    EXPECT_EQ(idle.animMode, 4) << "standing still for more than 20 updates";

    CBird climbing = idle;
    climbing.animMode = 0;
    // Position 2.5 lies between the two entries of -1.57. The mode was put back to 0 first, so the
    // 1 can only come from this update.
    climbing.pathPos = 2.5f;
    climbing.Update();
    EXPECT_EQ(climbing.animMode, 1);

    CBird entering = climbing;
    entering.animMode = 0;
    entering.pathPos = -0.5f;
    entering.Update();
    EXPECT_EQ(entering.animMode, 0) << "off the angle table nothing changes";
}

} // namespace
