#pragma once

#include "framework/widgets/WidgetManager.h"
#include "game/play/CGame.h"
#include "game/play/CLevelData.h"
#include "game/play/PlayState.h"
#include "game/screens/LevelResult.h"
#include "tests/framework/app/AppTestSupport.h"
#include "tests/support/GameDataFolder.h"
#include "tests/support/TestGameApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Vela::Testing
{

// A path of count points, one path unit apart, from (x, y) in the direction (dx, dy) per
// point.
inline CLevelPath StraightPath(float x, float y, float dx, float dy, int32_t count)
{
    CLevelPath path;
    for (int32_t i = 0; i < count; ++i)
        path.mPoints.push_back({x + dx * static_cast<float>(i), y + dy * static_cast<float>(i)});
    path.mEndFigureX = static_cast<int32_t>(x + dx * static_cast<float>(count));
    path.mEndFigureY = static_cast<int32_t>(y + dy * static_cast<float>(count));
    path.mBaseSpeedX100 = 30;
    path.mBaseSpeed = 0.3f;
    return path;
}

// A level playable in every mode, the same in all five variants.
inline CLevelData PlayableLevel(std::vector<CLevelPath> paths, int32_t columns = 15)
{
    CLevelData level;
    for (CLevelVariant& v : level.mVariants)
    {
        v.mTargetScore = 1000;
        v.mPathCount = static_cast<uint32_t>(paths.size());
        v.mGunQueueLength = 5;
        v.mChainLength = columns;
        v.mBonusInterval = 100;
        v.mColorFlags[1] = v.mColorFlags[4] = 1;
        v.mBonusFlags[2] = 1;
        std::strcpy(v.mLevelNameKey, "lev_name");
    }
    level.mPaths = std::move(paths);
    return level;
}

// Gives every sound id a number of its own, so that the sounds played can be told apart
// without loading them (an id without a sound plays nothing).
inline void NumberSoundIds(bool number)
{
    int32_t id = 1;
    for (const GameResourceId& resource : GameResourceIds)
    {
        if (resource.mSound)
            *resource.mSound = number ? id++ : 0;
    }
}

// The game's data set of the start-up with the play screen's layout and texts, a player,
// and the application made in it (not started).
class PlayScreenTest : public ::testing::Test
{
protected:
    Vela::Test::AppEnvironment mEnvironment;
    GameDataFolder mData;
    std::unique_ptr<TestGameApp> mApp;
    CGame* mGame = nullptr;

    PlayScreenTest()
    {
        ResetGameGlobals();
        mData.WriteTexts({{"welcome", "Welcome,"},
                          {"razdel", ","},
                          {"yes", "Yes"},
                          {"no", "No"},
                          {"options", "Options"},
                          {"highscore", "Scores"},
                          {"help", "Help"},
                          {"exit", "Exit"},
                          {"stage", "Stage"},
                          {"read_fail_game", "Your saved game could not be read"},
                          {"pause", "Pause"},
                          {"loading", "Loading"},
                          {"wait", "Wait"},
                          {"combo_game", "Combo"},
                          {"chain_game", "Chain"},
                          {"bonus_score", "Bonus!"},
                          {"lev_name", "First steps"},
                          {"shots", "Shots"},
                          {"max_chain", "Best chain"},
                          {"combo", "Combo"},
                          {"coins", "Coins"},
                          {"lost_shot", "Lost"},
                          {"gems", "Gems"},
                          {"new_record", "New record!"}});
        mData.WriteList("game_st", {{"menu", 705, 6, 270, 32, 0},
                                    {"stage", 115, 12, 120, 22, 0},
                                    {"scores", 415, 12, 140, 22, 0},
                                    {"lives", 590, 29, 40, 20, 0},
                                    {"gold", 648, 29, 40, 20, 0},
                                    {"stolb_left", 0, 40, 101, 560, 0},
                                    {"stolb_right", 699, 40, 101, 560, 0}});
        mApp = std::make_unique<TestGameApp>();
        mApp->mWidth = 800;
        mApp->mHeight = 600;
        mApp->mWidgetManager->SetSize(800, 600);
        ProfileList.Create("Tester");
        NumberSoundIds(true);
    }
    ~PlayScreenTest() override
    {
        delete mGame;
        mApp.reset();
        ResetGameGlobals();
        LastLevelResult = LevelResult();
        NumberSoundIds(false);
    }

    CPlayerProfile& Profile() { return *ProfileList.GetCurrent(); }

    // A play screen made as screen switching makes it (not added to the widgets).
    CGame& MakeGame()
    {
        delete mGame;
        mGame = new CGame(mApp.get(), 1, "game_st");
        return *mGame;
    }

    // Writes the level file of a mode ("adventure", "arcade", "action") and its numbers.
    void WriteLevel(int32_t mode, int32_t fileNumber, int32_t levelNumber, const CLevelData& level)
    {
        static const char* const kFolders[3] = {"adventure", "arcade", "action"};
        char name[96];
        std::snprintf(name, sizeof(name), "data/levels/%s/level%d-%d.lev", kFolders[mode],
                      fileNumber, levelNumber);
        mData.mFolder.Write(name, CLevelData::Serialize(level));
    }

    // A started level on a play screen; the player stands on map 0, stage 1, level 1.
    CGame& StartedGame(int32_t mode, const CLevelData& level)
    {
        GameMode = mode;
        WriteLevel(mode, 1, 1, level);
        CGame& game = MakeGame();
        EXPECT_TRUE(game.StartLevel(mode, false));
        return game;
    }

    // Puts the play screen in place and steps it until play runs (past the introduction).
    static void SkipIntro(CGame& game)
    {
        game.mSlideOffset = 0;
        while (!game.PlayRuns() && game.mUpdateCount < 1000)
            game.Update();
    }
};

} // namespace Vela::Testing
