#include "game/screens/CDialogMap.h"
#include "game/screens/CGameMenu.h"
#include "game/screens/CMainMenu.h"
#include "game/screens/CMenuMap.h"
#include "tests/game/screens/MenuFixture.h"

#include <gtest/gtest.h>

using namespace Vela;
using namespace Vela::Testing;

namespace
{

class StageMap : public MenuTest
{
protected:
    CPlayerProfile* mPlayer = nullptr;

    StageMap()
    {
        WriteMaps();
        mPlayer = AddPlayer("Ann");
        GameMode = 1;
    }
    // The player on the highest map 2, furthest at stage 2, level 3, now at stage 1, level 5.
    void PlaceOnHighestMap()
    {
        mPlayer->mHighestMap[1] = 2;
        mPlayer->mCurrentMap[1] = 2;
        mPlayer->mFurthestStage[1] = 2;
        mPlayer->mFurthestLevel[1] = 3;
        mPlayer->mCurrentStage[1] = 1;
        mPlayer->mCurrentLevel[1] = 5;
    }
    CMenuMap* Open(int32_t returnTo = -1)
    {
        mApp.ShowMenuMap(0, returnTo);
        return mApp.mMenuMap;
    }
    // Hovers and clicks the point with the left button.
    static void Click(CMenuMap* map, int32_t x, int32_t y, int32_t clickCode = 1)
    {
        map->MouseMove(x, y);
        map->MouseUp(x, y, clickCode);
    }
};

TEST_F(StageMap, TheHighestMapOpensUpToTheFurthestLevelWithCloudsBeyond)
{
    PlaceOnHighestMap();
    CMenuMap* map = Open();
    EXPECT_EQ(map->mReachable, 13);
    EXPECT_EQ(map->mSelectedSpot, 4);
    EXPECT_EQ(map->mCurrentSpot, 4);
    EXPECT_STREQ(map->mTitle, "Stage 1-5");
    for (int32_t stage = 1; stage <= 5; ++stage)
        EXPECT_EQ(map->IsStageOpen(stage), stage <= 2) << stage;

    // Hovering a spot names it; a left click selects it, a right click does not.
    Click(map, 300 + 20 * 2 + 2, 140 + 2, -1);
    EXPECT_EQ(map->mHoveredSpot, 12);
    EXPECT_STREQ(map->mTitle, "Stage 2-3");
    EXPECT_EQ(map->mLevelName, std::string("Thirteen"));
    EXPECT_EQ(map->mSelectedSpot, 4);
    Click(map, 300 + 20 * 2 + 2, 140 + 2);
    EXPECT_EQ(map->mSelectedSpot, 12);
    // A closed spot cannot be hovered.
    map->MouseMove(300 + 20 * 5 + 2, 140 + 2);
    EXPECT_EQ(map->mHoveredSpot, -1);
    EXPECT_STREQ(map->mTitle, "Stage 2-3");

    // An earlier map is open all through, with its last level selected.
    const int32_t selector1Y = 105 + 15 + 2;
    Click(map, 244 + 2, selector1Y);
    EXPECT_EQ(map->mDisplayedMap, 1);
    EXPECT_EQ(map->mReachable, 50);
    EXPECT_EQ(map->mSelectedSpot, 49);
    for (int32_t stage = 1; stage <= 5; ++stage)
        EXPECT_TRUE(map->IsStageOpen(stage));
    // A map above the highest cannot be chosen.
    Click(map, 244 + 2, 105 + 3 * 15 + 2);
    EXPECT_EQ(map->mDisplayedMap, 1);
    mApp.Draw();
}

TEST_F(StageMap, StartPlaysTheSelectedLevelAtOnceOrAsksToEndTheRun)
{
    PlaceOnHighestMap();
    CMenuMap* map = Open();
    mApp.mMusic->mPlaying = {2};

    // With a run under way, another level needs the player's word.
    mPlayer->mScore[1] = 500;
    Click(map, 300 + 20 * 1 + 2, 100 + 2);
    map->ButtonDepress(CMenuMap::kStartButton);
    auto* question = dynamic_cast<CDialogMap*>(mApp.GetDialog(2));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->mSpot, 1);
    EXPECT_EQ(question->mMap, 2);
    question->ButtonDepress(1);
    EXPECT_EQ(map->mStartPending, 0);
    mApp.ProcessDeferredDeletes();

    // The level the run stands at starts at once, by Enter too.
    Click(map, 300 + 20 * 4 + 2, 100 + 2);
    mApp.TakePlayed();
    map->KeyChar('\r');
    EXPECT_EQ(mApp.TakePlayed(), std::vector<int32_t>{SOUND_BUTTON});
    EXPECT_EQ(map->mStartPending, 1);
    EXPECT_EQ(mApp.GetDialog(2), nullptr);
    map->ButtonDepress(CMenuMap::kStartButton);
    EXPECT_EQ(mApp.TakePlayed(), std::vector<int32_t>{SOUND_BUTTON}) << "ignored while pending";

    // Play opens once the background stands still; the stage music fades out.
    mApp.mMusic->Take();
    mApp.Step(1);
    EXPECT_EQ(map->mStartPending, 0);
    // The play screen opens behind its loading dialog, which closes the map later.
    EXPECT_NE(mApp.mGame, nullptr);
    EXPECT_EQ(mApp.mMusic->Take(),
              (std::vector<std::string>{"fade out 0 stop 0.020000", "fade out 2 0.020000"}));
}

TEST_F(StageMap, WithoutARunAnyLevelStartsAndMovesThePlayerAndTheStage)
{
    PlaceOnHighestMap();
    CMenuMap* map = Open();
    Click(map, 300 + 20 * 1 + 2, 140 + 2);
    map->ButtonDepress(CMenuMap::kStartButton);
    EXPECT_EQ(mPlayer->mCurrentStage[1], 2);
    EXPECT_EQ(mPlayer->mCurrentLevel[1], 2);
    EXPECT_EQ(mPlayer->mCurrentMap[1], 2);
    EXPECT_TRUE(mApp.mDecorParallax->mStageSwitching);
    // The play screen waits for the new stage.
    mApp.Step(100);
    EXPECT_EQ(map->mStartPending, 1);
    EXPECT_GT(mApp.StepUntil([&] { return map->mStartPending == 0; }), 0);
    EXPECT_FALSE(mApp.mDecorParallax->mStageSwitching);
}

TEST_F(StageMap, ButtonsWaitForTheSlideAndLeadBackWhereTheMapCameFrom)
{
    mApp.ShowMainMenu(0);
    mApp.ShowMenuMap(1, -1);
    CMenuMap* map = mApp.mMenuMap;
    map->ButtonDepress(CMenuMap::kBackButton);
    EXPECT_TRUE(mApp.TakePlayed().empty());
    Settle(map);
    map->ButtonDepress(CMenuMap::kBackButton);
    EXPECT_EQ(map->mClosing, 1);
    EXPECT_EQ(mApp.mMainMenu->mEntering, 1);

    CMenuMap* between = Open(1);
    between->ButtonDepress(CMenuMap::kBackButton);
    ASSERT_NE(mApp.mGameMenu, nullptr);
    EXPECT_EQ(mApp.mGameMenu->mReturnMode, 1);
}

TEST_F(StageMap, AMapFileThatCannotBeReadLeavesNoSpotToChoose)
{
    mData.mFolder.Write("data/levels/map3.lev", std::string("BIRD"));
    CMenuMap* map = Open();
    EXPECT_EQ(map->mReachable, 0);
    map->MouseMove(302, 102);
    EXPECT_EQ(map->mHoveredSpot, -1);
    mApp.Step(200);
    mApp.Draw();
}

} // namespace
