#include "game/play/CFlyingBonusList.h"
#include "game/play/PlayState.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdio>

namespace Vela
{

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
    lines->insert(lines->end(), LevelEndNotes.begin(), LevelEndNotes.end());
    if (const CPlayerProfile* profile = ProfileList.GetCurrent())
    {
        const int32_t mode = std::clamp(GameMode, 0, CPlayerProfile::kModes - 1);
        char line[160];
        std::snprintf(line, sizeof(line), "player score %d, lives %d, at %d %d-%d",
                      profile->mScore[mode], profile->mLives[mode], profile->mCurrentMap[mode],
                      profile->mCurrentStage[mode], profile->mCurrentLevel[mode]);
        lines->push_back(line);
    }
}

} // namespace Vela
