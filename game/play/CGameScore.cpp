/*
 * Adds points to the board, the player and the level statistics, and turns the board's score into
 * the fill of the progress bar. Coins run as a cycle: StepCoin shows one at a random point and
 * later removes it, while CollectGold ends the showing early. GoldPointIndex is the state behind
 * that cycle, with -1 for no coin on the board. The texts are formatted again after each change,
 * from the profile of the current player.
 */
#include "game/play/CGame.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CLevelVariant.h"
#include "game/play/CParticleSystem.h"
#include "game/play/ParticleBursts.h"
#include "game/play/PlayState.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/FormatScore.h"
#include "game/shell/GameImages.h"
#include "game/shell/GameResources.h"

#include <algorithm>
#include <cstdio>
#include <limits>

// Points, the level-progress bar, and the coins that come and go on the board.

namespace Vela
{

namespace
{

struct DustBurst
{
    MemoryImage* mImage;
    int32_t mCount;
};

// The rectangle is ordered x, width, y, height, not as two corners. Each burst gets its own
// emitter because an emitter carries one image and one count.
void EmitProgressSparkles(const int32_t rect[4])
{
    const DustBurst bursts[] = {{GameImages.mGoldDust, 70}, {GameImages.mSparkTrail, 20}};
    for (const DustBurst& burst : bursts)
    {
        CParticleEmitter* emitter = GlobalParticles.AddEmitter();
        emitter->mSpawnX = rect[0];
        emitter->mSpawnWidth = static_cast<uint32_t>(rect[1]);
        emitter->mSpawnY = rect[2];
        emitter->mSpawnHeight = static_cast<uint32_t>(rect[3]);
        emitter->mAlphaBase = 255;
        emitter->mSpeedXBase = 1.0f;
        emitter->mSpeedXSpread = 0.6f;
        emitter->mSpeedYBase = 0.3f;
        emitter->mSpeedYSpread = 0.6f;
        emitter->mFrictionBase = 0.04f;
        emitter->mFrictionSpread = 0.02f;
        emitter->mGravityBase = 0.02f;
        emitter->mGravitySpread = 0.02f;
        emitter->mFadeMode = 1;
        emitter->mLifetime = 150;
        emitter->mLifeBase = 30;
        emitter->mLifeSpread = 10;
        emitter->mFrameDelay = 5;
        emitter->mRandomStartFrame = 1;
        emitter->mCountBase = burst.mCount;
        emitter->mCountSpread = 5;
        emitter->mImage = burst.mImage;
        // A null image has no frames to count, so it gets 0.
        emitter->mFrameCount = burst.mImage ? FrameCountOf(burst.mImage) : 0;
        emitter->Start(3);
    }
}

// A score stops at the most a player file holds: it never wraps round, and the game never
// writes a score its own check would refuse at the next start.
int32_t SaturatedSum(int32_t total, int32_t points)
{
    // Added in 64 bits, because 2147483647 plus 1 would overflow int32_t before the clamp could
    // act.
    const int64_t sum = static_cast<int64_t>(total) + points;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    CPlayerProfile::kMaxScore));
}

} // namespace

// Points still count for the player and the statistics after the level is won; only the progress
// bar stops moving.
void CGame::AddScore(int32_t points)
{
    mScore += static_cast<float>(points);
    if (CPlayerProfile* profile = CurrentProfile())
        profile->mScore[mMode] = SaturatedSum(profile->mScore[mMode], points);
    LevelStats.mPoints = SaturatedSum(LevelStats.mPoints, points);
    FormatScoreText();
    if (mFinished)
        return;
    // An exact comparison works because the target below is capped at exactly 1.0f. The win is
    // noticed on the first call after the shown bar has reached that value, not on the call that
    // earned the points.
    if (mShownProgress == 1.0f)
    {
        // The bar has been seen full: the level is won.
        mFinished = true;
        PlayGameSound(SOUND_FULL_BAR);
        mTimers[kTimerWinSound].Start();
        EmitProgressSparkles(mHudRects[kRectProgressFinal]);
    }
    const float target = static_cast<float>(CurrentVariant().mTargetScore);
    // A score of 500 against a target of 2000 gives 0.25. A target of 0 counts as full, and a
    // negative score as empty.
    const float progress = target > 0 ? mScore / target : 1.0f;
    mTargetProgress = progress > 0 ? (progress < 1.0f ? progress : 1.0f) : 0.0f;
}

void CGame::CollectGold(int32_t x, int32_t y)
{
    // With the show time gone, the next StepCoin takes the coin off the board and starts the wait
    // for another.
    mTimers[kTimerCoinShow].mRemaining = 0;
    ++LevelStats.mCoins;
    CPlayerProfile* profile = CurrentProfile();
    if (profile)
        ++profile->mGold[mMode];
    EmitCoinDust(x, y);
    PlayGameSound(SOUND_BRULIK);
    if (profile && profile->mGold[mMode] >= CPlayerProfile::kGoldForALife)
    {
        // At kMaxLives the number of lives stays, but the coins are spent all the same.
        profile->mLives[mMode] = std::min(profile->mLives[mMode] + 1, CPlayerProfile::kMaxLives);
        profile->mGold[mMode] = 0;
        EmitBonusBurst(mHudRects[kRectLives][0] - 4, mHudRects[kRectLives][2] - 10);
        FormatLivesText();
    }
    // Comes after the exchange for a life, so the text shows 0 when the coins have just been
    // spent.
    FormatCoinsText();
}

// Runs once per update and makes at most one change of state: a coin appears, a coin goes, or the
// wait begins.
void CGame::StepCoin()
{
    TimerPair& show = mTimers[kTimerCoinShow];
    TimerPair& wait = mTimers[kTimerCoinWait];
    show.CountDown();
    wait.CountDown();
    const std::vector<CCoinPoint>& points = CurrentVariant().mCoinPoints;
    if (!mTimers[kTimerIntro].IsRunning() && !wait.IsRunning() && GoldPointIndex == -1)
    {
        // A level without coin points stays in this branch and shows nothing.
        if (!points.empty())
        {
            show.Start();
            GoldFrame = 0;
            // The cast to an unsigned type keeps the remainder within 0 to size - 1.
            GoldPointIndex = static_cast<int32_t>(static_cast<size_t>(Rand()) % points.size());
        }
    }
    else if (!show.IsRunning() && GoldPointIndex != -1)
    {
        GoldPointIndex = -1;
        wait.Start();
    }
    else if (!show.IsRunning() && !wait.IsRunning() && GoldPointIndex == -1)
    {
        // Reached only while the intro runs, since the first branch takes this state otherwise.
        // The wait then starts during the intro instead of a coin appearing as soon as it ends.
        wait.Start();
    }
    // The frame is advanced last in the condition, so it moves only on every seventh update: 8
    // frames take 56 updates.
    if (show.IsRunning() && mUpdateCount % 7 == 0 && ++GoldFrame >= FrameCountOf(GameImages.mCoin))
        GoldFrame = 0;
}

void CGame::FormatScoreText()
{
    const CPlayerProfile* profile = CurrentProfile();
    char text[32];
    FormatScore(profile ? profile->mScore[mMode] : 0, text, sizeof(text));
    mScoreText = text;
}

void CGame::FormatLivesText()
{
    const CPlayerProfile* profile = CurrentProfile();
    std::snprintf(mLivesText, sizeof(mLivesText), "%d", profile ? profile->mLives[mMode] : 0);
}

void CGame::FormatCoinsText()
{
    const CPlayerProfile* profile = CurrentProfile();
    std::snprintf(mCoinsText, sizeof(mCoinsText), "%d", profile ? profile->mGold[mMode] : 0);
}

// The list holds colour numbers, so with colours 1, 4 and 5 an index of 1 gives 4. An empty list
// gives 0 and leaves LastPickIndex alone.
int32_t CGame::PickLevelColor()
{
    if (levelColors.empty())
        return 0;
    LastPickIndex = static_cast<int32_t>(static_cast<size_t>(Rand()) % levelColors.size());
    return levelColors[static_cast<size_t>(LastPickIndex)];
}

// Shares LastPickIndex with PickLevelColor, so that index belongs to whichever list was picked
// from last.
int32_t CGame::PickBonusType()
{
    if (levelKinds.empty())
        return 0;
    LastPickIndex = static_cast<int32_t>(static_cast<size_t>(Rand()) % levelKinds.size());
    return levelKinds[static_cast<size_t>(LastPickIndex)];
}

} // namespace Vela
