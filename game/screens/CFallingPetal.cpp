/*
 * Moves one falling piece and turns its frames. The place is worked out afresh from the start
 * point and the time, so nothing adds up but the time.
 */
#include "game/screens/CFallingPetal.h"

#include "framework/app/MersenneTwister.h"
#include "game/shell/GameImages.h"

#include <cmath>

namespace Vela
{

namespace
{

constexpr int32_t kWindowHeight = 600;
constexpr int32_t kCelPeriod = 10;

int32_t PieceCels()
{
    return FrameCountOf(GameImages.mFeatherBig);
}

} // namespace

void CFallingPiece::Respawn()
{
    mColor = Rand() % 8;
    mStartX = Rand() % 800;
    mStartY = -160;
    mBig = Rand() % 3 == 2 ? 1 : 0;
    // The remainder needs at least one frame in the picture.
    mCel = Rand() % PieceCels();
    mSway = Rand() % 40;
    mFallSpeed = Rand() % 140 + 10;
    mTime = static_cast<float>(Rand() % 300) * 0.01f;
}

void CFallingPiece::Update(int32_t updateCount)
{
    mDrawnX = static_cast<int32_t>(static_cast<float>(mSway) * std::sin(mTime) +
                                   static_cast<float>(mStartX));
    // At speed 100 the piece reaches 600 at time 7.6, as 100 * 7.6 - 160 = 600.
    mDrawnY =
        static_cast<int32_t>(static_cast<float>(mFallSpeed) * mTime + static_cast<float>(mStartY));
    mTime += 0.01f;
    // Respawn leaves the drawn place alone; the new one shows from the next update.
    if (mDrawnY > kWindowHeight)
        Respawn();
    if (updateCount % kCelPeriod == 0 && ++mCel >= PieceCels())
        mCel = 0;
}

} // namespace Vela
