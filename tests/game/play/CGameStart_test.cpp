/*
 * Writes level files into the test's data folder, starts them with CGame::StartLevel and checks
 * the state it leaves behind. The player's place in the profile picks the file, so it has to be
 * set before the file is written and before the level starts. StartLevel fills globals such as
 * PlayLevel, CurrentGame and the decor lists, which outlive a single CGame, so several tests start
 * a second level to see what is kept, replaced or moved on.
 */
#include "framework/graphics/MemoryImage.h"
#include "game/screens/StageDecorLists.h"
#include "tests/game/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class LevelStart : public PlayScreenTest
{
protected:
    // Puts the player at a place of the mode and writes the level file found there.
    void PlaceAndWrite(int32_t mode, int32_t map, int32_t stage, int32_t level, int32_t difficulty,
                       const CLevelData& data)
    {
        GameMode = mode;
        CPlayerProfile& profile = Profile();
        profile.mCurrentMap[mode] = map;
        profile.mCurrentStage[mode] = stage;
        profile.mCurrentLevel[mode] = level;
        profile.mDifficulty[mode] = difficulty;
        // The name is worked out from the profile, so the fields above must be set first or the
        // file lands where StartLevel does not look.
        mData.mFolder.Write(CGame::LevelFileName(mode, profile), CLevelData::Serialize(data));
    }
    static CLevelData Paths(int32_t count)
    {
        std::vector<CLevelPath> paths;
        for (int32_t i = 0; i < count; ++i)
            paths.push_back(StraightPath(100, 100 + 80.0f * static_cast<float>(i), 4, 0, 120));
        return PlayableLevel(paths);
    }
};

TEST_F(LevelStart, TheLevelFileComesFromTheMapAndStage)
{
    CPlayerProfile& profile = Profile();
    profile.mCurrentMap[0] = 4;
    profile.mCurrentStage[0] = 1;
    profile.mCurrentLevel[0] = 7;
    // The second number is the level as it stands, but the first is not simply the stage: here
    // stage 1 on map 4 reads file 3, and below stage 5 on map 4 reads file 2 in mode 2.
    EXPECT_EQ(CGame::LevelFileName(0, profile), "data/levels/adventure/level3-7.lev");
    profile.mCurrentMap[1] = 3;
    profile.mCurrentStage[1] = 2;
    profile.mCurrentLevel[1] = 1;
    EXPECT_EQ(CGame::LevelFileName(1, profile), "data/levels/arcade/level2-1.lev")
        << "arcade levels are the same on every map";
    profile.mCurrentMap[2] = 4;
    profile.mCurrentStage[2] = 5;
    profile.mCurrentLevel[2] = 10;
    EXPECT_EQ(CGame::LevelFileName(2, profile), "data/levels/action/level2-10.lev");
}

TEST_F(LevelStart, TheDifficultyAndTheSlowLevelsSetTheSpeeds)
{
    struct Case
    {
        int32_t mode, map, stage, level, difficulty;
        float speed;
    };
    // The level data is the same for all rows, so the differences come from the place and the
    // difficulty alone. A beginner loses 0.03 (0.3 to 0.27, 0.1 to 0.07). An expert doubles the
    // speed (0.1 to 0.2, 0.3 to 0.6), except in arcade, where 0.02 is added.
    const Case cases[] = {
        {0, 1, 2, 5, 1, 0.1f},                         // file 2-5 off the first map runs slowly
        {0, 1, 2, 5, 0, 0.07f},                        //   for a beginner slower still
        {0, 1, 2, 5, 2, 0.2f},                         //   and twice as fast for an expert
        {0, 0, 2, 5, 1, 0.3f},                         // never on the first map
        {0, 2, 1, 6, 1, 0.3f},                         // file 1-6 is not a slow one
        {1, 3, 1, 1, 2, 0.32f},                        // arcade experts gain a little
        {1, 3, 1, 1, 0, 0.27f}, {2, 0, 1, 1, 2, 0.6f}, // action experts double
        {2, 0, 1, 1, 0, 0.27f},
    };
    for (const Case& c : cases)
    {
        PlaceAndWrite(c.mode, c.map, c.stage, c.level, c.difficulty, Paths(1));
        CGame& game = MakeGame();
        // With false the file is read again, so each row's change starts from the written speed
        // and not from the result of the row before.
        ASSERT_TRUE(game.StartLevel(c.mode, false));
        EXPECT_FLOAT_EQ(PlayLevel.mPaths[0].mBaseSpeed, c.speed)
            << "mode " << c.mode << " map " << c.map << " level " << c.stage << "-" << c.level
            << " difficulty " << c.difficulty;
    }
}

TEST_F(LevelStart, ListModesGetAWatcherPerPathChainsAndTheirTrack)
{
    CLevelData level = Paths(3);
    for (CLevelVariant& v : level.mVariants)
        v.mDeflectors = {{1.0f, -2.0f, 300, 200, 0, 0.5f}};
    for (CLevelPath& path : level.mPaths)
        path.mTrackPieces = {{0, 0, 1, 0, 0}};
    PlaceAndWrite(0, 0, 1, 1, 1, level);
    CGame& game = MakeGame();
    ASSERT_TRUE(game.StartLevel(0, false));
    EXPECT_EQ(CurrentGame, &game);
    EXPECT_STREQ(game.mLevelTitle, "Stage 1-1");
    EXPECT_EQ(game.mFadingText.mFirst, "Stage 1-1");
    EXPECT_EQ(game.mFadingText.mSecond, "First steps");
    EXPECT_EQ(game.levelColors, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(game.levelKinds, (std::vector<int32_t>{0, 3}));
    ASSERT_EQ(game.mChains.size(), 20u);
    // Slots count from 1 in this mode, while the action game below starts at 0.
    EXPECT_EQ(game.mChains[19].mSlotNumber, 20);
    EXPECT_EQ(game.mEndRunsLeft, 1) << "more than two paths run one at a time";
    ASSERT_EQ(game.mWatchers.size(), 3u);
    const DangerWatcher& watcher = game.mWatchers[1];
    EXPECT_EQ(watcher.mIndex, 1);
    EXPECT_EQ(watcher.mEye1X, watcher.mX + 53);
    EXPECT_EQ(watcher.mEye2Y, watcher.mY + 22);
    EXPECT_EQ(watcher.mFrameB, 5);
    EXPECT_EQ(PathDirectionTable.size(), 3u);
    EXPECT_EQ(TubeSpans.size(), 3u);
    EXPECT_EQ(game.mConnectorMarks.size(), 3u);
    // A reference into PlayLevel itself, so the check after the retry sees the same object.
    // Reading another level may replace it: do not use it past the action level below.
    const CDeflector& deflector = PlayLevel.mVariants[0].mDeflectors[0];
    EXPECT_EQ(deflector.mX, 282);
    EXPECT_EQ(deflector.mY, 184);
    EXPECT_TRUE(game.mRunning);
    EXPECT_EQ(game.mTimers[CGame::kTimerIntro].mRemaining, 500);
    EXPECT_EQ(game.mTimers[CGame::kTimerHelp].mDuration, 2000);
    EXPECT_EQ(MarkCounter, -100);
    EXPECT_EQ(game.mGun.queue.size(), 5u);

    // A retry keeps the level as it was read: no second shift or speed change.
    const size_t tiles = game.mTrackTiles.size();
    // Without its file the level can only start again from what is in memory. Were the shift of 18
    // left and 16 up applied twice, the deflector would stand at 264.
    std::filesystem::remove(mData.Path(CGame::LevelFileName(0, Profile())));
    game.AddScore(100);
    ASSERT_TRUE(game.StartLevel(0, true));
    EXPECT_EQ(deflector.mX, 282);
    EXPECT_EQ(game.mTrackTiles.size(), tiles);
    EXPECT_EQ(game.mScore, 0.0f);
    EXPECT_EQ(game.mFadingText.mFirst, "Stage 1-1");
    EXPECT_EQ(DecorMode, 3);

    PlaceAndWrite(2, 0, 1, 1, 1, Paths(2));
    CGame& action = MakeGame();
    ASSERT_TRUE(action.StartLevel(2, false));
    EXPECT_EQ(action.mChains.size(), 2u);
    EXPECT_EQ(action.mChains[0].mSlotNumber, 0);
    EXPECT_EQ(action.mEndRunsLeft, 2);
}

TEST_F(LevelStart, ArcadeFramesTheGridWithThePolesAndTheDeadline)
{
    auto* deadline = new MemoryImage();
    deadline->Create(25, 10);
    mApp->mStageImages[0].mDeadline = deadline;
    PlaceAndWrite(1, 2, 1, 1, 1, Paths(1));
    CGame& game = MakeGame();
    ASSERT_TRUE(game.StartLevel(1, false));
    EXPECT_EQ(game.mLeftPole[0], 74);
    EXPECT_EQ(game.mRightPole[0], 618);
    EXPECT_EQ(game.mLastColumn, 14);
    EXPECT_EQ(game.mRowLimit, 19);
    EXPECT_EQ(BonusIconOffset, 6);
    EXPECT_EQ(game.levelKinds, (std::vector<int32_t>{0, 16, 3}));
    ASSERT_EQ(game.mWatchers.size(), 1u);
    // Not a path number as in the list modes: the space between the poles, 618 - 50 - 74 + 7 =
    // 501, over 25 gives 20 in whole numbers.
    EXPECT_EQ(game.mWatchers[0].mIndex, (618 - 50 - 74 + 7) / 25);
    EXPECT_EQ(game.mWatchers[0].mEye1Y, 470);
    EXPECT_EQ(game.mDeadlineRunnerX, 74 + 50 + 8);
    EXPECT_EQ(game.mDeadlineRunnerY, 475);
    EXPECT_EQ(game.mRunnerAlpha, 128);
    EXPECT_EQ(game.mTimers[CGame::kTimerStop].mDuration, 1200);
    EXPECT_EQ(FieldLeft, 25u + 50u + 74u) << "the gun stands between the moved poles";
}

TEST_F(LevelStart, TheLevelsDecorReplacesTheDecorOfTheLevelBefore)
{
    CDecorItem old;
    std::strcpy(old.mName, "old");
    DecorFrontList.Add(nullptr, old, &DecorOffsetFast);
    CLevelData level = Paths(1);
    for (CLevelVariant& v : level.mVariants)
    {
        CDecorItem front;
        std::strcpy(front.mName, "dekor1_2");
        CDecorItem longer;
        // Begins with the drifting name, so a comparison of the first characters alone would
        // wrongly make it drift too.
        std::strcpy(longer.mName, "dekor1_20");
        // Has the very name that drifts in front, to show that an item in the back list keeps the
        // fast offset all the same.
        CDecorItem back = front;
        back.mBack = 1;
        v.mDecor = {front, longer, back};
    }
    PlaceAndWrite(0, 0, 3, 1, 1, level);
    CGame& game = MakeGame();
    ASSERT_TRUE(game.StartLevel(0, false));
    EXPECT_EQ(DecorMode, 3);
    ASSERT_EQ(DecorFrontLeaving.Size(), 1u);
    EXPECT_STREQ(DecorFrontLeaving.mItems[0].mName, "old");
    ASSERT_EQ(DecorFrontList.Size(), 2u);
    EXPECT_EQ(DecorFrontList.mOffsets[0], &DecorOffsetSlow) << "drifts with the middle layer";
    EXPECT_EQ(DecorFrontList.mOffsets[1], &DecorOffsetFast) << "only the exact names drift";
    ASSERT_EQ(DecorBackList.Size(), 1u);
    EXPECT_EQ(DecorBackList.mOffsets[0], &DecorOffsetFast);

    PlaceAndWrite(0, 0, 2, 1, 1, Paths(1));
    CGame& next = MakeGame();
    ASSERT_TRUE(next.StartLevel(0, false));
    EXPECT_TRUE(DecorFrontList.Empty());
    EXPECT_TRUE(DecorBackList.Empty());
    // The two front items of the level just left. "old" is gone: the leaving list is replaced at
    // each start, not added to, or it would hold three.
    EXPECT_EQ(DecorFrontLeaving.Size(), 2u);
    EXPECT_EQ(DecorBackLeaving.Size(), 1u);
    EXPECT_EQ(DecorMode, 3);
}

TEST_F(LevelStart, ALevelThatCannotBeReadOrPlayedIsNotStarted)
{
    PlaceAndWrite(0, 0, 1, 1, 1, Paths(2));
    ASSERT_TRUE(MakeGame().StartLevel(0, false));

    CLevelData unplayable = Paths(1);
    // One bad variant is enough for the whole level to be refused.
    unplayable.mVariants[0].mGunQueueLength = 1;
    PlaceAndWrite(0, 0, 1, 2, 1, unplayable);
    EXPECT_FALSE(MakeGame().StartLevel(0, false));
    // The refused level has one path and the first had two, so the count tells which of them
    // PlayLevel holds.
    EXPECT_EQ(PlayLevel.mPaths.size(), 2u) << "the level read before stays";

    Profile().mCurrentLevel[0] = 3;
    EXPECT_FALSE(MakeGame().StartLevel(0, false)) << "no such file";

    ProfileList.Remove("Tester");
    EXPECT_FALSE(MakeGame().StartLevel(0, false)) << "no player, no level";
}

} // namespace
