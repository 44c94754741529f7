/*
 * Sets up particle emitters from fixed recipes for feathers, gold dust and sparks. Each public
 * function picks a recipe and a picture and passes them to one of two helpers, which take a new
 * emitter from GlobalParticles, fill in its fields and start it last, once the fields are set.
 * Nothing is kept here between calls, and no emitter is touched again after its start.
 */
#include "game/play/ParticleBursts.h"

#include "framework/graphics/MemoryImage.h"
#include "game/play/BirdColorTable.h"
#include "game/play/CBird.h"
#include "game/play/CParticleSystem.h"
#include "game/shell/GameImages.h"

namespace Vela
{

namespace
{

// The values in which the small and the large burst differ. What both share, such as the 32 x 32
// square, is written in EmitFeatherBurst.
struct FeatherBurst
{
    float mSpeedX, mSpeedXSpread, mSpeedY, mSpeedYSpread;
    float mFriction, mGravity;
    int32_t mCount, mCountSpread, mLifetime;
};

constexpr FeatherBurst kSmallFeathers = {0.8f, 0.8f, 0.1f, 0.1f, 0.02f, 0.01f, 2, 2, 100};
// Half the sideways speed of the small feathers, with more friction and gravity, and an emitter
// lifetime of 140 instead of 100.
constexpr FeatherBurst kLargeFeathers = {0.4f, 0.4f, 0.15f, 0.1f, 0.03f, 0.015f, 2, 1, 140};

// The image's cel rows, or none for a missing image.
int32_t CelCount(const MemoryImage* image)
{
    // A missing picture counts 0 frames, so a burst can still be set up without it.
    return image ? FrameCountOf(image) : 0;
}

void EmitFeatherBurst(const FeatherBurst& burst, MemoryImage* image, float x, float y,
                      int32_t colour)
{
    CParticleEmitter* emitter = GlobalParticles.AddEmitter();
    // The casts cut the fraction toward zero: a bird at x 10.9 sheds from 10.
    emitter->mSpawnX = static_cast<int32_t>(x);
    emitter->mSpawnY = static_cast<int32_t>(y);
    emitter->mSpawnWidth = 32;
    emitter->mSpawnHeight = 32;
    emitter->mSpeedXBase = burst.mSpeedX;
    emitter->mSpeedXSpread = burst.mSpeedXSpread;
    emitter->mSpeedYBase = burst.mSpeedY;
    emitter->mSpeedYSpread = burst.mSpeedYSpread;
    emitter->mFrictionBase = burst.mFriction;
    emitter->mGravityBase = burst.mGravity;
    emitter->mCountBase = burst.mCount;
    emitter->mCountSpread = burst.mCountSpread;
    emitter->mLifeBase = 14;
    emitter->mAlphaBase = 255;
    emitter->mLifetime = burst.mLifetime;
    emitter->mDrift = 10;
    emitter->mImage = image;
    emitter->mFrameCount = CelCount(image);
    emitter->mFrameDelay = 12;
    emitter->mRandomStartFrame = 1;
    emitter->mFadeMode = 1;
    // The feather pictures are shared by the bird colours; the tint copied here is what tells them
    // apart.
    const Color& tint = BirdColor(colour);
    emitter->mRed = tint.mRed;
    emitter->mGreen = tint.mGreen;
    emitter->mBlue = tint.mBlue;
    emitter->mAlpha = tint.mAlpha;
    emitter->Start(CParticleEmitter::kDrifting);
}

// One row of a burst of gold dust or sparks.
struct Sparkle
{
    MemoryImage* mImage;
    float mSpeed, mSpeedSpread, mFriction;
    int32_t mCount, mCountSpread, mLife, mLifetime, mFadeMode;
};

// The rows from the size x size square at (x, y), falling by the gravity.
void EmitSparkles(const Sparkle (&sparkles)[2], int32_t x, int32_t y, uint32_t size, float gravity)
{
    // Each row gets an emitter of its own, so dust and sparks run with their own count, life and
    // fade. The parameter type fixes the number of rows at two.
    for (const Sparkle& sparkle : sparkles)
    {
        CParticleEmitter* emitter = GlobalParticles.AddEmitter();
        emitter->mSpawnX = x;
        emitter->mSpawnY = y;
        emitter->mSpawnWidth = size;
        emitter->mSpawnHeight = size;
        // Both axes take the same speed and spread, unlike the feathers, which are faster
        // sideways.
        emitter->mSpeedXBase = sparkle.mSpeed;
        emitter->mSpeedXSpread = sparkle.mSpeedSpread;
        emitter->mSpeedYBase = sparkle.mSpeed;
        emitter->mSpeedYSpread = sparkle.mSpeedSpread;
        emitter->mFrictionBase = sparkle.mFriction;
        emitter->mGravityBase = gravity;
        emitter->mFrictionSpread = 0.02f;
        emitter->mGravitySpread = 0.02f;
        emitter->mCountBase = sparkle.mCount;
        emitter->mCountSpread = sparkle.mCountSpread;
        emitter->mLifeBase = sparkle.mLife;
        emitter->mAlphaBase = 255;
        emitter->mLifetime = sparkle.mLifetime;
        emitter->mDrift = 6;
        emitter->mImage = sparkle.mImage;
        emitter->mFrameCount = CelCount(sparkle.mImage);
        emitter->mFrameDelay = 5;
        emitter->mRandomStartFrame = 1;
        emitter->mFadeMode = sparkle.mFadeMode;
        emitter->Start(CParticleEmitter::kDrifting);
    }
}

} // namespace

void EmitFeathers(float x, float y, int32_t colour)
{
    EmitFeatherBurst(kSmallFeathers, GameImages.mFeatherSmall, x, y, colour);
}

void EmitFeatherRing(float x, float y, int32_t colour)
{
    EmitFeatherBurst(kLargeFeathers, GameImages.mFeatherBig, x, y, colour);
}

void ShedFeathers(const CBird& bird)
{
    EmitFeatherRing(bird.x, bird.y, bird.color);
    EmitFeathers(bird.x, bird.y, bird.color);
}

void EmitBonusBurst(int32_t x, int32_t y)
{
    // The rows are built on each call because they read the picture pointers of GameImages at that
    // moment. The dust row reads: speed 0.4 with spread 0.4, friction 0.02, count 20 without
    // spread, life 70, lifetime 100, fade mode 1.
    const Sparkle sparkles[] = {
        {GameImages.mGoldDust, 0.4f, 0.4f, 0.02f, 20, 0, 70, 100, 1},
        {GameImages.mSparkTrail, 0.4f, 0.3f, 0.01f, 3, 1, 150, 150, 0},
    };
    EmitSparkles(sparkles, x, y, 10, 0.03f);
}

void EmitCoinDust(int32_t x, int32_t y)
{
    // Twice the base speed of the bonus burst and 70 grains of dust instead of 20, from a square
    // with sides twice as long.
    const Sparkle sparkles[] = {
        {GameImages.mGoldDust, 0.8f, 0.8f, 0.03f, 70, 0, 70, 100, 1},
        {GameImages.mSparkTrail, 0.8f, 0.6f, 0.01f, 5, 2, 150, 150, 1},
    };
    EmitSparkles(sparkles, x, y, 20, 0.04f);
}

} // namespace Vela
