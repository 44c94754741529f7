#include "game/play/CFlyingBonusList.h"
#include "game/play/CParticleSystem.h"
#include "game/screens/CBirdWires.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class BirdWires : public MenuTest
{
protected:
    // A bird of the state standing at x on a wire from 100, 300 long.
    static CWireBird Bird(int32_t state, float x)
    {
        CWireBird bird;
        bird.mState = state;
        bird.mX = x;
        bird.mY = 100;
        bird.mWireLeft = 100;
        bird.mWireLength = 300;
        bird.mTimer = WordPair{500, 500};
        return bird;
    }
    // The mouse on the bird's right half (it makes room to its left) or left half.
    static void PointAt(const CWireBird& bird, bool rightHalf)
    {
        GameMouseX = static_cast<int32_t>(bird.mX) + (rightHalf ? 27 : 9);
        GameMouseY = static_cast<int32_t>(bird.mY) + 18;
    }
};

TEST_F(BirdWires, LayoutSeatsOneWireOfBirdsInTheSameStateAlongItsLength)
{
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        SeedRand(seed);
        CBirdWires wires;
        const int32_t rect[4] = {100, 600, 80, 7};
        wires.Layout(rect, 0);
        ASSERT_EQ(wires.mWires.size(), 1u);
        const CBirdWires::Wire& wire = wires.mWires[0];
        ASSERT_FALSE(wire.empty());
        float previous = 100;
        for (const CWireBird& bird : wire)
        {
            EXPECT_EQ(bird.mState, wire[0].mState);
            EXPECT_EQ(bird.mTimer.mLimit, wire[0].mTimer.mLimit);
            EXPECT_TRUE(bird.mState == CWireBird::kSeated || bird.mState == CWireBird::kStanding);
            EXPECT_GE(bird.mX - previous, 36.0f);
            EXPECT_LE(bird.mX - previous, 36.0f + 99 + 48);
            EXPECT_LT(bird.mX, 100.0f + 600 - 36);
            EXPECT_EQ(bird.mY, 40.0f);
            EXPECT_EQ(bird.mExtra, 7);
            EXPECT_LT(bird.mKind, 4);
            previous = bird.mX;
        }
    }

    // Too short for a bird; a second wire is appended in order.
    CBirdWires wires;
    const int32_t shortWire[4] = {100, 72, 80, 0};
    wires.Layout(shortWire, 0);
    wires.Layout(shortWire, 1);
    EXPECT_EQ(wires.mWires.size(), 2u);
    EXPECT_TRUE(wires.mWires[0].empty());
    wires.LayoutMainMenu();
    EXPECT_EQ(wires.mWires.size(), 6u);

    // The level result's birds celebrate.
    CBirdWires cheering;
    const int32_t rect[4] = {100, 600, 80, 0};
    cheering.LayoutNextLevel(rect);
    ASSERT_EQ(cheering.mWires.size(), 1u);
    EXPECT_FALSE(cheering.mWires[0].empty());
    for (const CWireBird& bird : cheering.mWires[0])
        EXPECT_TRUE(bird.mState == CWireBird::kCheerUp || bird.mState == CWireBird::kCheerMove);
}

TEST_F(BirdWires, BirdsMakeRoomForTheCursorOrSitDownFirst)
{
    CBirdWires wires;
    wires.mWires.resize(1);
    wires.mWires[0] = {Bird(CWireBird::kStanding, 150), Bird(CWireBird::kSeated, 250),
                       Bird(CWireBird::kDozing, 330)};

    // A standing bird does not move.
    PointAt(wires.mWires[0][0], true);
    wires.Update(6);
    EXPECT_EQ(wires.mWires[0][0].mState, CWireBird::kStanding);

    // A seated bird hops away from the half the cursor is on, 0.7 pixels an update.
    PointAt(wires.mWires[0][1], true);
    wires.Update(12);
    EXPECT_EQ(wires.mWires[0][1].mState, CWireBird::kHopLeft);
    EXPECT_FLOAT_EQ(wires.mWires[0][1].mX, 249.3f);

    // A dozing bird sits down first and hops in the update after it is seated.
    PointAt(wires.mWires[0][2], false);
    wires.Update(18);
    CWireBird& dozer = wires.mWires[0][2];
    EXPECT_EQ(dozer.mState, CWireBird::kSittingDown);
    EXPECT_EQ(dozer.mPushedRight, 1);
    GameMouseX = GameMouseY = -100;
    int32_t tick = 19;
    while (dozer.mState == CWireBird::kSittingDown && tick < 100)
        wires.Update(tick++);
    EXPECT_EQ(dozer.mState, CWireBird::kSeated);
    wires.Update(tick++);
    EXPECT_EQ(dozer.mState, CWireBird::kHopRight);
}

TEST_F(BirdWires, ABirdPushedOffTheWireFliesAwayAndJoinsTheFlyOffList)
{
    CBirdWires wires;
    wires.mWires.resize(1);
    // The first bird stands left of the wire's end; pushed left, it must leave.
    wires.mWires[0] = {Bird(CWireBird::kSeated, 99), Bird(CWireBird::kYawning, 390)};
    wires.PushLeft(0, 0);
    EXPECT_EQ(wires.mWires[0][0].mState, CWireBird::kFlyLeft);
    // Flying off, it is not pushed again.
    wires.PushRight(0, 0);
    EXPECT_EQ(wires.mWires[0][0].mState, CWireBird::kFlyLeft);
    // A yawning bird past the right end leaves at once.
    wires.PushRight(1, 0);
    EXPECT_EQ(wires.mWires[0][1].mGone, 2);

    const size_t flying = WireFlyOffBirds.mBirds.size();
    wires.Update(1);
    EXPECT_EQ(wires.mWires[0].size(), 1u) << "one bird leaves per update";
    EXPECT_EQ(WireFlyOffBirds.mBirds.size(), flying + 1);
    for (int32_t tick = 2; tick < 40 && !wires.mWires[0].empty(); ++tick)
        wires.Update(tick);
    EXPECT_TRUE(wires.mWires[0].empty());
    EXPECT_EQ(WireFlyOffBirds.mBirds.size(), flying + 2);
}

TEST_F(BirdWires, CelebratingBirdsStopTheCursorCheck)
{
    CBirdWires wires;
    wires.mWires.resize(1);
    wires.mWires[0] = {Bird(CWireBird::kSeated, 150), Bird(CWireBird::kCheerMove, 220),
                       Bird(CWireBird::kSeated, 300)};
    // A bird before the first celebrating one still makes room.
    PointAt(wires.mWires[0][0], false);
    wires.AvoidCursor(GameMouseX, GameMouseY);
    EXPECT_EQ(wires.mWires[0][0].mState, CWireBird::kHopRight);
    PointAt(wires.mWires[0][2], false);
    wires.AvoidCursor(GameMouseX, GameMouseY);
    EXPECT_EQ(wires.mWires[0][2].mState, CWireBird::kSeated);
}

TEST_F(BirdWires, AClickStrikesOneBirdIntoFeathers)
{
    CBirdWires wires;
    wires.mWires.resize(1);
    wires.mWires[0] = {Bird(CWireBird::kSeated, 150), Bird(CWireBird::kSeated, 160)};
    EXPECT_FALSE(wires.Click(10, 10));
    EXPECT_TRUE(mApp.TakePlayed().empty());

    EXPECT_TRUE(wires.Click(170, 118));
    EXPECT_EQ(wires.mWires[0].size(), 1u);
    EXPECT_EQ(wires.mWires[0][0].mX, 160.0f) << "the first bird under the point";
    const std::vector<int32_t> played = mApp.TakePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == SOUND_SL0_0 || played[0] == SOUND_SL0_1 || played[0] == SOUND_SL0_2);
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 3u);
}

} // namespace
