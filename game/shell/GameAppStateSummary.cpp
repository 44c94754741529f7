#include "game/play/CFlyingBonusList.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/CHelpMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/screens/CMenuMap.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"

#include <cstdio>

namespace Vela
{

namespace
{

// The players and what the menu screens that are open hold.
void AddShellSummary(const GameApp& app, std::vector<std::string>* lines)
{
    const CPlayerProfile* player = ProfileList.GetCurrent();
    lines->push_back("players " + std::to_string(ProfileList.mCount) + " current " +
                     (player ? player->mName : "none"));
    for (int32_t mode = 0; player && mode < CPlayerProfile::kModes; ++mode)
    {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "mode %d difficulty %d at %d %d-%d furthest %d %d-%d help off %d run %d "
                      "score %d",
                      mode, player->mDifficulty[mode], player->mCurrentMap[mode],
                      player->mCurrentStage[mode], player->mCurrentLevel[mode],
                      player->mHighestMap[mode], player->mFurthestStage[mode],
                      player->mFurthestLevel[mode], player->mHelpOff[mode],
                      player->mRunUnderWay[mode], player->mScore[mode]);
        lines->push_back(text);
    }
    if (const CMenuMap* map = app.mMenuMap)
        lines->push_back("map shown " + std::to_string(map->mDisplayedMap) + " reachable " +
                         std::to_string(map->mReachable) + " selected " +
                         std::to_string(map->mSelectedSpot));
    if (const CHelpMenu* help = app.mHelpMenu)
        lines->push_back("help mode " + std::to_string(help->mShownMode) + " aim " +
                         std::to_string(help->mAimX[0]) + " shot " +
                         std::to_string(help->mDemoBirds[CHelpMenu::kShot].state));
}

} // namespace

void GameApp::GetStateSummary(std::vector<std::string>* lines)
{
    VelaAppBase::GetStateSummary(lines);
    std::string screens;
    for (int32_t id = kScreenStartup; id <= kScreenContinue; ++id)
    {
        if (GetScreen(id) != nullptr)
            screens += " " + std::to_string(id);
    }
    lines->push_back("screens" + screens);
    lines->push_back("stage " + std::to_string(mCurrentStage));
    lines->push_back("game mode " + std::to_string(GameMode));
    lines->push_back("logo countdown " + std::to_string(LogoHoldCountdown));
    lines->push_back("screen fade " + std::to_string(ScreenFadeState));
    // Where every menu bird is: they fly by the random generator.
    std::string birds = "menu birds " + std::to_string(MenuFlyingBirds.Count());
    for (const CFlyingBonus& bird : MenuFlyingBirds.mBirds)
    {
        char text[64];
        std::snprintf(text, sizeof(text), " %.3f,%.3f/%d", bird.mX, bird.mY, bird.mType);
        birds += text;
    }
    lines->push_back(birds);
    AddShellSummary(*this, lines);
}

} // namespace Vela
