/*
 * Runs particle emitters through updates and a draw, and checks the ready-made bursts. An emitter
 * is added to GlobalParticles, gets its base values, and turns them into particles when Start is
 * called, so the values must be set before that. Some tests then step the whole system, others
 * only their own emitter. The emitter list, the image slots and the random generator are global,
 * so the fixture resets them around each test.
 */
#include "game/play/CParticleSystem.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/BirdColorTable.h"
#include "game/play/ParticleBursts.h"
#include "game/shell/GameImages.h"

#include <gtest/gtest.h>

#include <set>

using namespace Vela;

namespace
{

// Gives each test an empty particle system, a fixed random sequence and tiny images in the slots
// the bursts draw from.
class Particles : public ::testing::Test
{
protected:
    MemoryImage mStrip;
    MemoryImage mDust;

    Particles()
    {
        SeedRand(5);
        GlobalParticles.Clear();
        mStrip.Create(4, 16);
        // Sixteen pixels of height in four rows make four frames, which the burst test expects as
        // mFrameCount.
        mStrip.mNumRows = 4;
        mDust.Create(2, 2);
        GameImages.mFeatherSmall = &mStrip;
        GameImages.mFeatherBig = &mStrip;
        GameImages.mGoldDust = &mDust;
        GameImages.mSparkTrail = &mDust;
    }
    // The image slots point at members of this fixture, so they must be emptied before those
    // members go.
    ~Particles() override
    {
        GlobalParticles.Clear();
        GameImages.Clear();
    }

    // Adds and starts an emitter of one particle. GlobalParticles owns it, and the pointer is good
    // only until an update drops the emitter.
    static CParticleEmitter* Plain(int32_t lifetime)
    {
        CParticleEmitter* emitter = GlobalParticles.AddEmitter();
        emitter->mCountBase = 1;
        emitter->mLifetime = lifetime;
        emitter->Start(3);
        return emitter;
    }
};

TEST_F(Particles, AnEmitterLivesItsLifetimeAndOneFinishedEmitterGoesPerUpdate)
{
    CParticleEmitter* first = Plain(100);
    Plain(100);
    CParticleEmitter* third = Plain(200);
    for (int32_t t = 1; t <= 100; ++t)
        GlobalParticles.Update(t);
    // All three have counted down 100 times, but an emitter that reaches 0 stays listed until the
    // next update.
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 3u);
    EXPECT_EQ(first->mLifetime, 0);

    // Update 101 drops the first; the two behind it miss that update.
    GlobalParticles.Update(101);
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 2u);
    EXPECT_EQ(third->mLifetime, 100);
    GlobalParticles.Update(102);
    // Dropping the second costs the third another update, so its lifetime stands at 200 - 100 =
    // 100 after 102 updates. The third is read through its old pointer, which relies on the list
    // keeping the addresses of the emitters that remain.
    EXPECT_EQ(GlobalParticles.mEmitters.size(), 1u);
    EXPECT_EQ(&GlobalParticles.mEmitters.front(), third);
    EXPECT_EQ(third->mLifetime, 100);
}

TEST_F(Particles, DriftIsStraightThenFrictionAndGravityTakeOver)
{
    CParticleEmitter* emitter = GlobalParticles.AddEmitter();
    emitter->mCountBase = 1;
    emitter->mLifetime = 50;
    emitter->mDrift = 10;
    emitter->mSpeedXBase = 1.0f;
    emitter->mFrictionBase = 0.1f;
    emitter->mGravityBase = 0.5f;
    emitter->Start(CParticleEmitter::kDrifting);
    CParticle& particle = emitter->mParticles.at(0);
    // The sign of the starting speed is random, so the checks use its size or multiply by it.
    const float speedX = particle.mSpeedX;
    ASSERT_EQ(std::abs(speedX), 1.0f);
    for (int32_t t = 1; t <= 9; ++t)
        emitter->Update(t);
    EXPECT_EQ(particle.mX, 9 * speedX);
    EXPECT_EQ(particle.mSpeedY, 0.0f);
    // With a drift of 10 the tenth update is the first to apply friction, 1.0 to 0.9, and gravity,
    // 0 to 0.5.
    emitter->Update(10);
    EXPECT_FLOAT_EQ(std::abs(particle.mSpeedX), 0.9f);
    EXPECT_FLOAT_EQ(particle.mSpeedY, 0.5f);
}

TEST_F(Particles, FadingParticlesKeepTheirAlphaUntilTheirLifeEnds)
{
    CParticleEmitter* emitter = GlobalParticles.AddEmitter();
    emitter->mCountBase = 1;
    emitter->mLifetime = 500;
    emitter->mLifeBase = 3;
    emitter->mAlphaBase = 7;
    emitter->mFadeMode = 1;
    emitter->Start(3);
    const CParticle& particle = emitter->mParticles.at(0);
    std::vector<int32_t> alphas;
    for (int32_t t = 1; t <= 8; ++t)
    {
        emitter->Update(t);
        alphas.push_back(particle.mAlpha);
    }
    // The life of 3 covers three updates at full alpha. After that it loses 2 an update, 7, 5, 3,
    // 1, and stays at 1 instead of going below zero.
    EXPECT_EQ(alphas, (std::vector<int32_t>{7, 7, 7, 5, 3, 1, 1, 1}));

    // Starting again changes nothing.
    emitter->Start(1);
    EXPECT_EQ(emitter->mState, 3);
    EXPECT_EQ(emitter->mParticles.size(), 1u);
}

TEST_F(Particles, TheStandardBurstsHaveTheirCounts)
{
    std::set<size_t> feathers;
    for (int32_t i = 0; i < 100; ++i)
    {
        EmitFeathers(50.5f, 60.9f, 1);
        // New emitters go to the back of the list, so back() is the burst just made. Without
        // updates none is dropped, and front() below is still the first one.
        feathers.insert(GlobalParticles.mEmitters.back().mParticles.size());
        EmitFeatherRing(50.5f, 60.9f, 1);
        EXPECT_LE(GlobalParticles.mEmitters.back().mParticles.size(), 2u);
        EXPECT_GE(GlobalParticles.mEmitters.back().mParticles.size(), 1u);
    }
    // A hundred bursts are enough for each of the three sizes to turn up under the fixed seed.
    EXPECT_EQ(feathers, (std::set<size_t>{1, 2, 3}));
    const CParticleEmitter& feather = GlobalParticles.mEmitters.front();
    // The fractions of the position are cut off, not rounded: 60.9 becomes 60.
    EXPECT_EQ(feather.mSpawnX, 50);
    EXPECT_EQ(feather.mSpawnY, 60);
    EXPECT_EQ(feather.mFrameCount, 4);
    EXPECT_EQ(feather.mRed, BirdColorTable[1].mRed);
    EXPECT_EQ(feather.mState, CParticleEmitter::kDrifting);

    GlobalParticles.Clear();
    EmitBonusBurst(10, 20);
    ASSERT_EQ(GlobalParticles.mEmitters.size(), 2u);
    EXPECT_EQ(GlobalParticles.mEmitters.front().mParticles.size(), 20u);
    const size_t sparks = GlobalParticles.mEmitters.back().mParticles.size();
    EXPECT_TRUE(sparks >= 3 && sparks <= 4) << "3 with a spread of 1";
}

TEST_F(Particles, ATintedParticleIsDrawnInItsColourAndAlpha)
{
    MemoryImage white;
    white.Create(1, 1);
    white.GetBits()[0] = 0xFFFFFFFFu;
    CParticleEmitter* emitter = GlobalParticles.AddEmitter();
    emitter->mCountBase = 1;
    emitter->mSpawnX = 3;
    emitter->mSpawnY = 2;
    emitter->mAlphaBase = 255;
    emitter->mFadeMode = 1;
    emitter->mImage = &white;
    // A red above the byte range must end up as 255, or it would spill over in the packed colour.
    emitter->mRed = 300;
    emitter->mGreen = 32;
    emitter->mBlue = 32;
    emitter->Start(3);

    MemoryImage screen;
    screen.Create(8, 8);
    Graphics g(&screen);
    GlobalParticles.Draw(&g);
    // The image is modulated by the colour, within the rounding of the blend.
    const uint32_t pixel = screen.GetBits()[2 * 8 + 3];
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 255, 3);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 32, 3);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 32, 3);
    // The image is one pixel wide, so the pixel to its right must stay untouched.
    EXPECT_EQ(screen.GetBits()[2 * 8 + 4], 0u);
    EXPECT_EQ(emitter->mRed, 255);
    EXPECT_FALSE(g.GetColorizeImages());
}

} // namespace
