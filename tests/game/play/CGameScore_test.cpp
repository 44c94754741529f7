/*
 * Drives CGame through its own calls and checks what points, coins and hit birds do to the score,
 * the progress bar, the player profile, the level statistics and the sounds. Part of that state is
 * global (LevelStats, GoldPointIndex, the bird lists), so results are read there as well as on the
 * game. Time passes only through Update: what is checked straight after AddScore or CollectGold is
 * the work of that call alone.
 */
#include "game/play/CFlyingBonusList.h"
#include "game/play/CParticleSystem.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class Scoring : public PlayScreenTest
{
protected:
    static CLevelData LevelWithCoins(bool coins)
    {
        CLevelData level = PlayableLevel({StraightPath(100, 200, 4, 0, 150)});
        if (coins)
        {
            for (CLevelVariant& v : level.mVariants)
                v.mCoinPoints = {{300, 300}, {500, 300}};
        }
        return level;
    }
    // Updates until the condition holds; how many it took, or -1.
    template <typename Condition> static int32_t UpdatesUntil(CGame& game, Condition condition)
    {
        // Update runs before the check, so a condition that already holds gives 1, not 0. The
        // limit turns one that stays false into -1 instead of an endless loop.
        for (int32_t updates = 1; updates <= 6000; ++updates)
        {
            game.Update();
            if (condition())
                return updates;
        }
        return -1;
    }
};

TEST_F(Scoring, TheLevelIsWonByTheFirstPointsAfterTheBarWasSeenFull)
{
    CGame& game = StartedGame(CGame::kAdventure, LevelWithCoins(false));
    mApp->TakePlayed();
    game.AddScore(-50);
    EXPECT_EQ(game.mTargetProgress, 0.0f) << "no progress below nothing";
    game.AddScore(1049);
    EXPECT_FLOAT_EQ(game.mTargetProgress, 0.999f);
    // 999 points gave 0.999, so the bar fills at 1000. The score is now 5999 and the target stops
    // at 1, yet the level is not won: no Update has moved the shown bar.
    game.AddScore(5000);
    EXPECT_EQ(game.mTargetProgress, 1.0f) << "clamped";
    EXPECT_FALSE(game.mFinished);

    game.mShownProgress = 0.9999f;
    game.AddScore(10);
    EXPECT_FALSE(game.mFinished) << "the bar has not been seen full";
    game.mShownProgress = 1.0f;
    const size_t emitters = GlobalParticles.mEmitters.size();
    game.AddScore(10);
    EXPECT_TRUE(game.mFinished);
    EXPECT_TRUE(game.mTimers[CGame::kTimerWinSound].IsRunning());
    EXPECT_EQ(GlobalParticles.mEmitters.size(), emitters + 2);
    EXPECT_EQ(mApp->TakePlayed(), std::vector<int32_t>{SOUND_FULL_BAR});

    game.mTargetProgress = 0.5f;
    // 6019 is the sum of the calls above, -50 + 1049 + 5000 + 10 + 10, so the score lands on
    // 1234567, which a float still holds exactly.
    game.AddScore(1234567 - 6019);
    EXPECT_EQ(game.mTargetProgress, 0.5f) << "once won the progress stays";
    EXPECT_EQ(game.mScore, 1234567.0f);
    EXPECT_EQ(LevelStats.mPoints, 1234567);
    EXPECT_EQ(Profile().mScore[0], 1234567);
    EXPECT_EQ(game.mScoreText, "1,234,567");
}

TEST_F(Scoring, ScoresStopAtTheMostAPlayerFileHoldsRatherThanWrap)
{
    CGame& game = StartedGame(CGame::kAdventure, LevelWithCoins(false));
    // Values no play reaches, as a file edited by hand could hold before the check bounded
    // them: the sums neither wrap nor pass what the file check takes.
    Profile().mScore[0] = 2147483000;
    LevelStats.mPoints = 2147483600;
    // 2147483600 + 300 is past 2147483647 and would wrap; 2147483000 + 300 still fits an int32_t,
    // so only the cap can hold that one back.
    game.AddScore(300);
    EXPECT_EQ(Profile().mScore[0], CPlayerProfile::kMaxScore);
    EXPECT_EQ(LevelStats.mPoints, CPlayerProfile::kMaxScore);
    Profile().mScore[0] = CPlayerProfile::kMaxScore - 100;
    game.AddScore(2000);
    EXPECT_EQ(Profile().mScore[0], CPlayerProfile::kMaxScore);
    EXPECT_EQ(game.mScoreText, "1,000,000,000");
    Profile().mLives[0] = CPlayerProfile::kMaxLives;
    Profile().mGold[0] = CPlayerProfile::kGoldForALife - 1;
    game.CollectGold(282, 282);
    EXPECT_EQ(Profile().mLives[0], CPlayerProfile::kMaxLives);
    EXPECT_TRUE(Profile().IsValid());
}

TEST_F(Scoring, TheShownProgressFollowsByAThousandthPerUpdate)
{
    CGame& game = StartedGame(CGame::kAdventure, LevelWithCoins(false));
    SkipIntro(game);
    game.AddScore(500);
    for (int32_t i = 0; i < 100; ++i)
        game.Update();
    // 500 points set the target to 0.5, out of reach of 100 steps of 0.001. The tolerance allows
    // for the rounding of repeated float additions.
    EXPECT_NEAR(game.mShownProgress, 0.1f, 1e-4f);
    game.mTargetProgress = 0.1005f;
    game.Update();
    EXPECT_EQ(game.mShownProgress, 0.1005f) << "within a thousandth it takes the target";
}

TEST_F(Scoring, CoinsComeEveryTwentyFiveHundredUpdatesAndTwentyGiveALife)
{
    CGame& game = StartedGame(CGame::kAdventure, LevelWithCoins(true));
    // Each count goes on from where the last one stopped: the coin shows at update 2501, goes at
    // 3201 and the next one shows at 5701.
    EXPECT_EQ(UpdatesUntil(game, [] { return GoldPointIndex != -1; }), 2501);
    EXPECT_EQ(UpdatesUntil(game, [] { return GoldPointIndex == -1; }), 700);
    EXPECT_EQ(UpdatesUntil(game, [] { return GoldPointIndex != -1; }), 2500);

    Profile().mGold[0] = 18;
    Profile().mLives[0] = 3;
    mApp->TakePlayed();
    game.CollectGold(282, 282);
    EXPECT_EQ(std::string(game.mCoinsText), "19");
    EXPECT_EQ(UpdatesUntil(game, [] { return GoldPointIndex == -1; }), 1)
        << "a collected coin goes in the next update";
    // No coin is showing now, yet the call counts: 19 becomes 20, which turns into a life and sets
    // the gold back to 0.
    game.CollectGold(482, 282);
    EXPECT_EQ(Profile().mGold[0], 0);
    EXPECT_EQ(Profile().mLives[0], 4);
    EXPECT_EQ(std::string(game.mLivesText), "4");
    EXPECT_EQ(std::string(game.mCoinsText), "0");
    EXPECT_EQ(LevelStats.mCoins, 2);
    EXPECT_EQ(mApp->TakePlayed(), (std::vector<int32_t>{SOUND_BRULIK, SOUND_BRULIK}));
}

TEST_F(Scoring, ALevelWithoutCoinPointsNeverRunsTheCoinTimers)
{
    CGame& game = StartedGame(CGame::kAdventure, LevelWithCoins(false));
    for (int32_t i = 0; i < 3000; ++i)
        game.Update();
    EXPECT_EQ(GoldPointIndex, -1);
    EXPECT_FALSE(game.mTimers[CGame::kTimerCoinWait].IsRunning());
    EXPECT_FALSE(game.mTimers[CGame::kTimerCoinShow].IsRunning());
}

TEST_F(Scoring, AShotThroughTwoFlyingBirdsScoresTwice)
{
    CGame& game = StartedGame(CGame::kArcade, LevelWithCoins(false));
    PlayFlyingBirds.mSpawnX = 300;
    PlayFlyingBirds.mSpawnY = 200;
    PlayFlyingBirds.mColor = 5;
    PlayFlyingBirds.SpawnRandom(2);
    PlayFlyingBirds.SpawnRandom(2);
    // Both birds spawned at the same point, and one call must count them both, not stop at the
    // first: 600 points and two popups.
    EXPECT_TRUE(PlayFlyingBirds.HitTest(305.5f, 210.0f, true));
    EXPECT_EQ(game.mScore, 600.0f);
    EXPECT_EQ(game.mScorePopups.CountActive(), 2);
    // The popup takes the shot's x cut to a whole number, 305.5 to 305, less 60.
    EXPECT_EQ(game.mScorePopups.mEntries[0].x, 305 - 60);
    EXPECT_EQ(game.mScorePopups.mEntries[0].second, "Bonus!");
    EXPECT_EQ(game.mScorePopups.mEntries[0].colour, 5);

    MenuFlyingBirds.mSpawnX = 300;
    MenuFlyingBirds.mSpawnY = 200;
    MenuFlyingBirds.SpawnRandom(2);
    EXPECT_TRUE(MenuFlyingBirds.HitTest(300.0f, 200.0f, false));
    EXPECT_EQ(game.mScore, 600.0f) << "the menus' birds score nothing";
}

} // namespace
