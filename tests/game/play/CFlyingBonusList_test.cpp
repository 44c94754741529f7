/*
 * Drives a CFlyingBonusList through creating, moving, striking and saving birds, and reads the
 * results straight from its public slots. Every test starts from a fixed random seed, an empty
 * particle system and two blank pictures entered in the shared image table. Birds enter by Init,
 * SpawnReleased or SpawnAt, or are put straight into mBirds; Update moves them and changes their
 * type, and HitTest turns struck ones into kFree. The slot limit decides what a bird that flies
 * off leaves behind: a free slot in a pool, a shorter list without a limit.
 */
#include "game/play/CFlyingBonusList.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CParticleSystem.h"
#include "game/shell/GameImages.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vela;

namespace
{

class FlyingBirds : public ::testing::Test
{
protected:
    MemoryImage mFlying;
    MemoryImage mTakeOff;
    CFlyingBonusList mList;

    FlyingBirds()
    {
        SeedRand(9);
        GlobalParticles.Clear();
        // Four rows of 16 px and three rows of 32 px; the three take-off frames account for the 42
        // updates expected of a released bird below.
        mFlying.Create(16, 64);
        mFlying.mNumRows = 4;
        mTakeOff.Create(32, 96);
        mTakeOff.mNumRows = 3;
        GameImages.mBirds[CGameImages::kFlySmall][0] = &mFlying;
        GameImages.mBirds[CGameImages::kTakeOff][0] = &mTakeOff;
    }
    ~FlyingBirds() override
    {
        // The image table holds the addresses of this fixture's members, so it is emptied here,
        // before they are destroyed.
        GameImages.Clear();
        GlobalParticles.Clear();
    }
};

TEST_F(FlyingBirds, APoolOfTwentyDropsNewBirdsUntilOneIsStruck)
{
    mList.mSlotLimit = 20;
    // Odd i passes -2, which gives a bird of style 2 flying left, and x is 100 * i: bird 19 stands
    // at 1900, and the calls for i = 20 to 24 find no free slot.
    for (int32_t i = 0; i < 25; ++i)
        mList.Init(i % 2 ? -2 : 1, 100.0f * i, 50.0f, i % 8);
    ASSERT_EQ(mList.Count(), 20);
    EXPECT_EQ(mList.mBirds[19].mX, 1900.0f) << "birds 21 to 25 were dropped";
    EXPECT_LT(mList.mBirds[1].mSpeedX, 0.0f);
    EXPECT_EQ(mList.mBirds[1].mStyle, 2);

    EXPECT_TRUE(mList.HitTest(100.0f, 60.0f, false));
    EXPECT_EQ(mList.mBirds[1].mType, CFlyingBonus::kFree);
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 3u) << "a ring and two bursts of feathers";
    // Slot 1 is the only free one, so the bird lands there and the count stays at 20.
    mList.Init(1, 5000.0f, 50.0f, 3);
    EXPECT_EQ(mList.mBirds[1].mX, 5000.0f) << "the struck bird's slot is taken";
    EXPECT_EQ(mList.Count(), 20);
}

TEST_F(FlyingBirds, LargeBirdsAreStruckFartherOffThanSmallOnes)
{
    struct Case
    {
        uint8_t style;
        float distance;
        bool struck;
    };
    // Each pair brackets a reach: style 1 is struck at 16.0 px but not at 16.2, style 2 at 22.8
    // but not at 22.9. Style 0 is missed even at 1 px.
    const Case cases[] = {{1, 16.0f, true},  {1, 16.2f, false}, {2, 22.8f, true},
                          {2, 22.9f, false}, {3, 22.8f, true},  {0, 1.0f, false}};
    for (const Case& c : cases)
    {
        CFlyingBonus bird;
        bird.mType = CFlyingBonus::kFlying;
        bird.mX = 200.0f;
        bird.mY = 100.0f;
        bird.mStyle = c.style;
        mList.mBirds = {bird};
        GlobalParticles.Clear();
        EXPECT_EQ(mList.HitTest(200.0f + c.distance, 100.0f, false), c.struck)
            << int(c.style) << " at " << c.distance;
        const size_t feathers = c.struck ? (c.style == 1 ? 2u : 3u) : 0u;
        EXPECT_EQ(GlobalParticles.mEmitters.size(), feathers);
    }
    // One call strikes every bird near the point.
    CFlyingBonus bird;
    bird.mType = CFlyingBonus::kFlying;
    bird.mStyle = 2;
    mList.mBirds = {bird, bird, bird};
    mList.mBirds[2].mX = 100.0f;
    EXPECT_TRUE(mList.HitTest(1.0f, 1.0f, false));
    EXPECT_EQ(mList.mBirds[0].mType, CFlyingBonus::kFree);
    EXPECT_EQ(mList.mBirds[1].mType, CFlyingBonus::kFree);
    EXPECT_EQ(mList.mBirds[2].mType, CFlyingBonus::kFlying);
}

TEST_F(FlyingBirds, ABirdThatLeavesTheScreenEndsTheUpdateOfAListWithoutLimit)
{
    CFlyingBonus gone;
    gone.mType = CFlyingBonus::kFlying;
    gone.mX = 821.0f;
    gone.mSpeedX = 0.5f;
    gone.mFrameDelay = 3;
    CFlyingBonus next = gone;
    next.mX = 300.0f;
    mList.mBirds = {gone, next};
    // Removing the first bird ends the pass, so the second stays at 300 and gets its 0.5 px only
    // in the next update.
    mList.Update(1);
    ASSERT_EQ(mList.Count(), 1);
    EXPECT_EQ(mList.mBirds[0].mX, 300.0f) << "not moved in that update";
    mList.Update(2);
    EXPECT_EQ(mList.mBirds[0].mX, 300.5f);

    // In a pool it only frees its slot.
    mList.mSlotLimit = 2;
    mList.mBirds = {gone, next};
    mList.Update(1);
    EXPECT_EQ(mList.Count(), 2);
    EXPECT_EQ(mList.mBirds[0].mType, CFlyingBonus::kFree);
    EXPECT_EQ(mList.mBirds[1].mX, 300.5f);
}

TEST_F(FlyingBirds, AReleasedBirdFallsFasterUntilItTakesOffUpwards)
{
    mList.SpawnReleased(500.0f, 200.0f, 2);
    CFlyingBonus& bird = mList.mBirds.at(0);
    EXPECT_GE(bird.mSpeedX, 0.0f) << "right of the middle it flies right";
    float speedY = bird.mSpeedY;
    int32_t update = 1;
    for (; bird.mType == CFlyingBonus::kReleased; ++update)
    {
        mList.Update(update);
        // The update that ends the release sets new speeds, so the gain of 0.2 is checked only
        // while the bird is still released.
        if (bird.mType == CFlyingBonus::kReleased)
        {
            EXPECT_FLOAT_EQ(bird.mSpeedY, speedY + 0.2f);
            speedY = bird.mSpeedY;
        }
    }
    // Three take-off frames, one every 14 updates.
    EXPECT_EQ(update - 1, 3 * 14);
    EXPECT_GE(bird.mSpeedX, 0.51f);
    EXPECT_LE(bird.mSpeedX, 1.5f);
    EXPECT_GE(bird.mTargetSpeedY, -1.5f);
    EXPECT_LE(bird.mTargetSpeedY, -0.51f);
}

TEST_F(FlyingBirds, AWireBirdRisesThenFliesOffSideways)
{
    mList.SpawnAt(100.0f, 100.0f, 4, true);
    CFlyingBonus& bird = mList.mBirds.at(0);
    EXPECT_EQ(bird.mX, 120.0f);
    EXPECT_EQ(bird.mY, 103.0f);
    int32_t update = 1;
    for (; bird.mType == CFlyingBonus::kLeavingWire; ++update)
        mList.Update(update);
    EXPECT_EQ(update - 1, 60) << "two frames of 30 updates";
    EXPECT_EQ(bird.mX, 120.0f);
    // The sixtieth update changes the type instead of raising the bird, so it has risen 59 times:
    // 103 - 5.9 = 97.1.
    EXPECT_NEAR(bird.mY, 103.0f - 59 * 0.1f, 1e-3);
    EXPECT_EQ(bird.mType, CFlyingBonus::kFlyingOff);
    EXPECT_EQ(bird.mSpeedX, -0.3f);
    mList.Update(update);
    EXPECT_FLOAT_EQ(bird.mX, 119.7f);
}

TEST_F(FlyingBirds, NewBirdsFlyAtRandomSpeedsThatPickTheirFlapping)
{
    for (int32_t i = 0; i < 200; ++i)
        mList.Init(1, 0.0f, 0.0f, 0);
    for (const CFlyingBonus& bird : mList.mBirds)
    {
        EXPECT_GE(bird.mSpeedX, 0.1f - 1e-6f);
        EXPECT_LE(bird.mSpeedX, 0.9f);
        EXPECT_EQ(bird.mFrameDelay, bird.mSpeedX > 0.6f ? 3 : 4);
    }
    // Large birds speed up over the menus; small ones do not.
    mList.mBirds.resize(2);
    mList.mBirds[1].mStyle = 2;
    const float small = mList.mBirds[0].mSpeedX;
    const float large = mList.mBirds[1].mSpeedX;
    mList.SpeedUp();
    EXPECT_EQ(mList.mBirds[0].mSpeedX, small);
    EXPECT_FLOAT_EQ(mList.mBirds[1].mSpeedX, large + 0.005f);
}

TEST_F(FlyingBirds, TheSavedFormComesBackAndDamagedBytesAreRefused)
{
    EXPECT_EQ(mList.SavedSize(), 0);
    mList.mSlotLimit = 4;
    mList.Init(-3, 12.5f, 40.0f, 6);
    // One bird already fills the pool up to its limit: a 16-byte header and four 40-byte slots
    // make 176 bytes.
    ASSERT_EQ(mList.SavedSize(), 16 + 4 * 40);
    std::vector<uint8_t> bytes(static_cast<size_t>(mList.SavedSize()));
    mList.Save(bytes.data());

    CFlyingBonusList restored;
    ASSERT_TRUE(restored.Restore(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ(restored.mSlotLimit, 4);
    EXPECT_EQ(restored.mColor, 6);
    ASSERT_EQ(restored.Count(), 4);
    EXPECT_EQ(restored.mBirds[0].mSpeedX, mList.mBirds[0].mSpeedX);
    EXPECT_EQ(restored.mBirds[0].mStyle, 3);

    // A cut record, a pool larger than its limit and a negative limit.
    EXPECT_FALSE(restored.Restore(bytes.data(), static_cast<int32_t>(bytes.size()) - 1));
    // Bytes 12 to 15 hold the slot limit: 2 is less than the four saved slots, and four 0xFF bytes
    // read as -1.
    bytes[12] = 2;
    EXPECT_FALSE(restored.Restore(bytes.data(), static_cast<int32_t>(bytes.size())));
    bytes[12] = bytes[13] = bytes[14] = bytes[15] = 0xFF;
    EXPECT_FALSE(restored.Restore(bytes.data(), static_cast<int32_t>(bytes.size())));
    // A refused restore leaves the earlier contents in place.
    EXPECT_EQ(restored.Count(), 4);
}

} // namespace
