#pragma once

#include <cstdint>
#include <vector>

namespace Vela
{

class Graphics;
class Image;

// One particle of an emitter; positions in screen pixels, speeds per update.
struct CParticle
{
    float mX = 0;
    float mY = 0;
    float mSpeedX = 0;
    float mSpeedY = 0;
    float mFriction = 0;
    float mGravity = 0;
    int32_t mLife = 0;
    int32_t mAlpha = 0;
    int32_t mAlive = 0;
    int32_t mFrame = 0;
};

// A burst of particles started from a spawn rectangle with scattered speeds, friction,
// gravity, life and alpha, drawn with one image (or one cel strip of it) until its lifetime
// runs out. The caller fills the fields and starts it.
class CParticleEmitter
{
public:
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kDrifting = 1;
    static constexpr int32_t kFinished = 4;

    std::vector<CParticle> mParticles;
    int32_t mSpawnX = 0;
    uint32_t mSpawnWidth = 0;
    int32_t mSpawnY = 0;
    uint32_t mSpawnHeight = 0;
    float mSpeedXBase = 0;
    float mSpeedYBase = 0;
    float mSpeedXSpread = 0;
    float mSpeedYSpread = 0;
    float mFrictionBase = 0;
    float mGravityBase = 0;
    float mFrictionSpread = 0;
    float mGravitySpread = 0;
    int32_t mCountBase = 0;
    int32_t mCountSpread = 0;
    // 0 not started, 1 started with a drift phase, 2 and 3 running, 4 finished.
    int32_t mState = kNotStarted;
    // 1: particles are tinted with the colour at their own alpha and fade once their life
    // is over.
    int32_t mFadeMode = 0;
    // Updates until the emitter finishes.
    int32_t mLifetime = 0;
    int32_t mLifeBase = 0;
    int32_t mLifeSpread = 0;
    Image* mImage = nullptr; // not owned
    int32_t mAlphaBase = 0;
    int32_t mAlphaSpread = 0;
    // Cels of the image to animate through; 0 draws the whole image.
    int32_t mFrameCount = 0;
    int32_t mRed = 255;
    int32_t mGreen = 255;
    int32_t mBlue = 255;
    int32_t mAlpha = 255;
    // Updates of plain straight motion at the start of state 1.
    int32_t mDrift = 0;
    int32_t mFrameDelay = 0;
    uint8_t mRandomStartFrame = 0;

    // Nothing unless the emitter is new; spawns its particles and enters the state.
    void Start(int32_t state);
    void Resize(int32_t count);
    void SpawnParticle(CParticle& particle);
    void Update(int32_t updateCount);
    void Draw(Graphics* g);
};

} // namespace Vela
