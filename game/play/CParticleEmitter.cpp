/*
 * Runs one burst of particles from spawning to its end. The caller fills the fields, then Start
 * sizes the array and scatters the particles, Update moves, fades and animates them while the
 * lifetime counts down, and Draw paints them. The state steers the motion and marks the end. An
 * emitter whose lifetime is still 0 finishes at its next Update, so the lifetime has to be set
 * before then.
 */
#include "game/play/CParticleEmitter.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/play/RandSpread.h"

#include <algorithm>

namespace Vela
{

namespace
{

constexpr float kStillSpeed = 0.01f;

} // namespace

void CParticleEmitter::Start(int32_t state)
{
    if (mState != kNotStarted)
        return;
    Resize(RandSpreadInt(mCountBase, mCountSpread));
    // Set before the spawning, because SpawnParticle reads the state when it scatters the vertical
    // speed.
    mState = state;
    for (CParticle& particle : mParticles)
        SpawnParticle(particle);
}

void CParticleEmitter::Resize(int32_t count)
{
    // A spread larger than the base could ask for fewer than none.
    mParticles.resize(static_cast<size_t>(std::max(count, 0)));
}

void CParticleEmitter::SpawnParticle(CParticle& particle)
{
    // The spread is given around the middle of the rectangle: a left edge of 100 and a width of 50
    // give centre 125 and spread 25.
    const int32_t halfWidth = static_cast<int32_t>(mSpawnWidth / 2);
    const int32_t halfHeight = static_cast<int32_t>(mSpawnHeight / 2);
    particle.mX = static_cast<float>(RandSpreadInt(mSpawnX + halfWidth, halfWidth));
    particle.mY = static_cast<float>(RandSpreadInt(mSpawnY + halfHeight, halfHeight));
    particle.mSpeedX = RandSpreadFloat(mSpeedXBase, mSpeedXSpread, true);
    particle.mSpeedY = RandSpreadFloat(mSpeedYBase, mSpeedYSpread, mState != 2);
    particle.mFriction = RandSpreadFloat(mFrictionBase, mFrictionSpread, false);
    particle.mGravity = RandSpreadFloat(mGravityBase, mGravitySpread, false);
    particle.mLife = RandSpreadInt(mLifeBase, mLifeSpread);
    particle.mAlpha = RandSpreadInt(mAlphaBase, mAlphaSpread);
    if (mRandomStartFrame && mFrameCount > 0)
        particle.mFrame = Rand() % mFrameCount;
    particle.mAlive = 1;
}

void CParticleEmitter::Update(int32_t updateCount)
{
    if (mState == kFinished)
        return;
    // Tested before the countdown at the end, so a lifetime of 3 gives three updates of motion and
    // finishes on the fourth.
    if (mLifetime == 0)
    {
        mState = kFinished;
        return;
    }
    // Counted down before the test in the loop, so a drift of 3 gives two updates of straight
    // motion and the third already applies friction and gravity.
    if (mDrift != 0)
        --mDrift;
    // A frame count with no delay steps every update.
    const int32_t frameDelay = std::max(mFrameDelay, 1);
    const bool stepFrame = mFrameCount > 0 && updateCount % frameDelay == 0;
    for (CParticle& particle : mParticles)
    {
        if (mState == 1 && mDrift != 0)
        {
            particle.mX += particle.mSpeedX;
            particle.mY += particle.mSpeedY;
        }
        else if (mState >= 1 && mState <= 3)
        {
            particle.mX += particle.mSpeedX;
            particle.mY += particle.mSpeedY;
            // Friction pulls the horizontal speed toward zero from either side and leaves it alone
            // within 0.01: speed 1 with friction 0.25 reaches 0 after four updates and stays
            // there.
            if (particle.mSpeedX > kStillSpeed)
                particle.mSpeedX -= particle.mFriction;
            else if (particle.mSpeedX < -kStillSpeed)
                particle.mSpeedX += particle.mFriction;
            particle.mSpeedY += particle.mGravity;
        }
        // Steps of 2 that stop at 1 or 0 keep the alpha from going negative: 255 ends at 1, 200 at
        // 0.
        if (mFadeMode == 1 && particle.mLife == 0 && particle.mAlpha > 1)
            particle.mAlpha -= 2;
        if (stepFrame && ++particle.mFrame >= mFrameCount)
            particle.mFrame = 0;
        if (particle.mLife != 0)
            --particle.mLife;
    }
    --mLifetime;
}

void CParticleEmitter::Draw(Graphics* g)
{
    if (!mImage)
        return;
    if (mFadeMode != 0)
    {
        mRed = std::min(mRed, 255);
        mGreen = std::min(mGreen, 255);
        mBlue = std::min(mBlue, 255);
    }
    for (const CParticle& particle : mParticles)
    {
        if (!particle.mAlive)
            continue;
        const int32_t x = static_cast<int32_t>(particle.mX);
        const int32_t y = static_cast<int32_t>(particle.mY);
        // Any non-zero fade mode tints, though only mode 1 lowers the alpha in Update.
        if (mFadeMode != 0)
        {
            mAlpha = particle.mAlpha;
            g->SetColor(Color(mRed, mGreen, mBlue, mAlpha));
            g->SetColorizeImages(true);
        }
        if (mFrameCount > 0)
            g->DrawImageCel(mImage, x, y, particle.mFrame);
        else
            g->DrawImage(mImage, x, y);
        // Switched off again so that the tint does not carry over to later images drawn with the
        // same Graphics.
        if (mFadeMode != 0)
            g->SetColorizeImages(false);
    }
}

} // namespace Vela
