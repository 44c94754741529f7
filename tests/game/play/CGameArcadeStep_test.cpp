/*
 * Runs CGame::Update on arcade grids drawn as text and checks the grid's sinking, its new and
 * dropped rows, the deadline, the watcher with its runner, the win and the shots. The last string
 * of a drawing is row 0, the bottom row, so At(0, 0) is its leftmost bird. SetUp skips the intro
 * and stops several timers, so that a test starts just the one it needs. Several tests run
 * kTimerStop so that heights set by hand still hold when the update measures them.
 */
#include "game/play/SavedGameBytes.h"
#include "tests/game/play/GridFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

// The arcade step over a drawn grid, play running.
class ArcadeStep : public GridTest
{
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        SkipIntro(*mG);
        mG->mFlyingBirds.clear();
        PlayFlyingBirds.mBirds.clear();
        for (int32_t t : {CGame::kTimerBack, CGame::kTimerSlow, CGame::kTimerStop,
                          CGame::kTimerNext, CGame::kTimerIdleMark})
            mG->mTimers[t].mRemaining = 0;
        // Discards the sounds played so far, so that the tests count only their own.
        mApp->TakePlayed();
    }

    // Rows of the same drawing, n of them.
    static std::vector<std::string> Rows(size_t n, const char* row = "1111")
    {
        return std::vector<std::string>(n, row);
    }
};

TEST_F(ArcadeStep, TheGridSinksByItsFullnessAndTheTimers)
{
    CGame& game = *mG;
    // The expected steps of the fuller grids follow from this speed: at nine rows an s of 0.5
    // would give 0.5 - 0.499 * 0.5 = 0.2505 px. Two rows sink 0.3 px; the slow timer halves that,
    // and the back timer turns it into a rise of 0.6.
    const float s = PlayLevel.mPaths[0].mBaseSpeed;
    struct Case
    {
        const char* what;
        size_t rows;
        int32_t timer;
        float step;
    } cases[] = {
        {"few rows", 2, -1, 0.3f},
        {"half the limit", 9, -1, s - (s - 0.001f) * 0.5f},
        {"from the limit less one", 18, -1, s - (s - 0.001f) * 0.93f},
        {"back", 2, CGame::kTimerBack, -0.6f},
        {"slow", 2, CGame::kTimerSlow, 0.15f},
        {"stop", 2, CGame::kTimerStop, 0},
        {"next", 2, CGame::kTimerNext, 0},
    };
    for (const Case& k : cases)
    {
        Draw(Rows(k.rows));
        if (k.timer >= 0)
            game.mTimers[k.timer].Start();
        const float y = At(0, 0).y;
        game.Update();
        EXPECT_NEAR(At(0, 0).y - y, k.step, 1e-4f) << k.what;
        if (k.timer >= 0)
            game.mTimers[k.timer].mRemaining = 0;
    }
}

TEST_F(ArcadeStep, NewRowsComeWhenTheTopRowIsOnTheField)
{
    CGame& game = *mG;
    Draw(Rows(3));
    // With the first bird removed, the second one stands for the top row: at y = -1 no row is
    // added, at y = 0 one comes in at -32.
    At(2, 0).state = CBird::kRemoved;
    At(2, 1).y = -1;
    game.mTimers[CGame::kTimerStop].Start();
    game.Update();
    EXPECT_EQ(game.mGridRows.size(), 3u) << "the first placed bird of the top row is above";
    At(2, 1).y = 0;
    game.Update();
    ASSERT_EQ(game.mGridRows.size(), 4u);
    EXPECT_EQ(At(3, 0).y, -32.0f);
}

TEST_F(ArcadeStep, AnEmptyBottomRowGoesAtOnceAFallingBirdKeepsIt)
{
    CGame& game = *mG;
    // The top rows stand above the field, so no new row comes in.
    std::vector<std::string> rows = Rows(9);
    rows.push_back("2...");
    rows.push_back("....");
    Draw(rows);
    game.Update();
    EXPECT_EQ(game.mGridRows.size(), 10u);
    EXPECT_EQ(At(0, 0).color, 2);
    rows.back() = "3...";
    Draw(rows);
    // A falling bird still counts as occupying its row, so all eleven rows stay.
    At(0, 0).state = CBird::kFalling;
    game.Update();
    EXPECT_EQ(game.mGridRows.size(), 11u);
}

TEST_F(ArcadeStep, TheGridPassingTheDeadlineLosesTheLevel)
{
    CGame& game = *mG;
    // The distance is truncated toward zero, so a bottom row at 482.1 (-12.1) still
    // plays and the level is lost from 483 on.
    struct Case
    {
        float y;
        bool lost;
    } cases[] = {{482.0f, false}, {482.1f, false}, {482.9f, false}, {483.0f, true}};
    for (const Case& k : cases)
    {
        Draw({"1111", "1111"});
        game.mLosing = false;
        game.mTimers[CGame::kTimerLoss].mRemaining = 0;
        game.mTimers[CGame::kTimerStop].Start();
        At(0, 0).y = k.y;
        game.Update();
        EXPECT_EQ(game.mLosing, k.lost) << k.y;
        EXPECT_EQ(game.mTimers[CGame::kTimerLoss].IsRunning(), k.lost) << k.y;
        EXPECT_EQ(Played(SOUND_DEFEAT), k.lost ? 1 : 0) << k.y;
    }
    const float y = At(0, 1).y;
    game.Update();
    EXPECT_EQ(At(0, 1).y, y) << "a lost grid stands still";

    // Only the first placed bird of the bottom row is measured.
    Draw({"1111", "1.1."});
    game.mLosing = false;
    // Its distance would be 470 - 490 = -20, enough to lose, but the bird in column 0 is the one
    // measured.
    At(0, 2).y = 490;
    game.Update();
    EXPECT_FALSE(game.mLosing);
}

TEST_F(ArcadeStep, TheWatcherWakesNearTheDeadline)
{
    CGame& game = *mG;
    DangerWatcher& watcher = game.mWatchers.front();
    Draw({"1111", "1111"});
    game.mTimers[CGame::kTimerStop].Start();
    // The deadline is at y = 470, and the watcher appears only once the distance is below 112 px.
    At(0, 0).y = 470 - 112;
    game.Update();
    EXPECT_EQ(watcher.mState, DangerWatcher::kHidden) << "112 px away";
    At(0, 0).y = 470 - 111;
    game.Update();
    EXPECT_EQ(watcher.mState, DangerWatcher::kAppearing);
    for (int32_t i = 0; i < 90 && watcher.mState != DangerWatcher::kOn; ++i)
        game.Update();
    ASSERT_EQ(watcher.mState, DangerWatcher::kOn);
    const int32_t runner = game.mDeadlineRunnerX;
    game.Update();
    EXPECT_NE(game.mDeadlineRunnerX, runner) << "the runner moves along the deadline";

    At(0, 0).y = 470 - 200;
    game.Update();
    EXPECT_EQ(watcher.mState, DangerWatcher::kDisappearing);
}

TEST_F(ArcadeStep, TheRunnerPulsesUpFromTheLevelStartAndSavesItsFallingPhase)
{
    CGame& game = *mG;
    DangerWatcher& watcher = game.mWatchers.front();
    Draw({"1111", "1111"});
    game.mTimers[CGame::kTimerStop].Start();
    // A distance of 50 px keeps the watcher on for the whole run; setting kOn by hand skips its
    // appearance.
    At(0, 0).y = 470 - 50;
    watcher.mState = DangerWatcher::kOn;
    ASSERT_EQ(game.mRunnerAlpha, 128);
    std::vector<int32_t> alphas;
    for (int32_t i = 0; i < 200; ++i)
    {
        game.Update();
        alphas.push_back(game.mRunnerAlpha);
        ASSERT_EQ(watcher.mState, DangerWatcher::kOn);
    }
    EXPECT_EQ(alphas[0], 130) << "rising first";
    // The pulse gains 2 per update from 128, so 63 updates give 128 + 2 * 63 = 254. One update
    // passes at the top, then 64 steps down reach 126 at index 127.
    EXPECT_EQ(alphas[62], 254);
    EXPECT_EQ(alphas[63], 254) << "the turn takes an update";
    EXPECT_EQ(alphas[64], 252);
    EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 126);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 254);

    // The saved flag is set while the pulse falls.
    while (game.mRunnerAlpha != 200 || !game.mRunnerAlphaFalling)
        game.Update();
    // The pulse passes 200 both rising and falling, so the flag is needed beside the value. The
    // board part starts after 402 fixed bytes and two blocks whose lengths stand at bytes 4 and 8
    // of the payload.
    const std::vector<uint8_t> payload = game.SavedGamePayload();
    const size_t board = 128 + 274 + static_cast<size_t>(ReadFieldInt32(payload.data() + 4)) +
                         static_cast<size_t>(ReadFieldInt32(payload.data() + 8));
    EXPECT_EQ(ReadFieldInt32(payload.data() + board + 304), 200);
    EXPECT_EQ(payload[board + 344 + 2], 1);
}

TEST_F(ArcadeStep, AFinishedLevelShowsTheWinAndSoundsItOnce)
{
    CGame& game = *mG;
    Draw({"1111", "1111"});
    game.mFinished = true;
    game.mTimers[CGame::kTimerWinSound].Start();
    game.Update();
    EXPECT_TRUE(game.mTimers[CGame::kTimerNext].IsRunning());
    EXPECT_EQ(Played(SOUND_WIN), 0) << "waits for its delay";
    // Summed over sixty updates, the count would show a repeated sound as well as a missing one.
    int32_t wins = 0;
    for (int32_t i = 0; i < 60; ++i)
    {
        game.Update();
        wins += Played(SOUND_WIN);
    }
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(game.mWinSoundPlayed);
}

TEST_F(ArcadeStep, ShotsStickToTheGridAndStrikeFlyingBirds)
{
    CGame& game = *mG;
    Draw({"1111", "2...", "...."});
    CBird shot;
    shot.x = At(1, 0).x;
    // The shot starts 30 px under the bird drawn as 2 and moves up; a single update attaches it in
    // the row below that bird.
    shot.y = At(1, 0).y + 30;
    shot.vy = -5;
    shot.color = 3;
    shot.state = CBird::kFlying;
    game.mFlyingBirds.push_back(shot);
    game.Update();
    ASSERT_TRUE(game.mFlyingBirds.empty());
    // Only the last three rows are compared, which leaves out any rows that stand above them.
    const std::vector<std::string> picture = Picture();
    EXPECT_EQ(std::vector<std::string>(picture.end() - 3, picture.end()),
              (std::vector<std::string>{"1111", "2...", ".3.."}))
        << "below right of the bird it met";

    // Far from the grid a shot strikes a flying bird and is spent; a rocket flies on.
    for (int32_t kind : {CBird::kPlain, CBird::kRocket})
    {
        Draw({"1111", "2...", "3..."});
        PlayFlyingBirds.mBirds.clear();
        PlayFlyingBirds.SpawnReleased(400, 500, 1);
        shot.x = 400;
        shot.y = 500;
        shot.vy = 0;
        shot.kind = kind;
        game.mFlyingBirds.assign(1, shot);
        game.Update();
        EXPECT_EQ(game.mFlyingBirds.size(), kind == CBird::kPlain ? 0u : 1u) << kind;
    }
}

} // namespace
