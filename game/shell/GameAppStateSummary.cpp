#include "game/play/CFlyingBonusList.h"
#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/screens/CBaseMenu.h"
#include "game/screens/CLoadingMenu.h"
#include "game/shell/CPlayerProfile.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"

#include <algorithm>
#include <cstdio>

namespace Vela
{

namespace
{

// The level in play: score, lives, how it ends, and the grid bird by bird.
void AddPlaySummary(const CGame& game, std::vector<std::string>* lines)
{
    const CPlayerProfile* profile = CGame::CurrentProfile();
    const int32_t mode = std::clamp(game.mMode, 0, CPlayerProfile::kModes - 1);
    char text[96];
    std::snprintf(text, sizeof(text), "play score %d", profile ? profile->mScore[mode] : 0);
    lines->push_back(text);
    std::snprintf(text, sizeof(text), "play lives %d", profile ? profile->mLives[mode] : 0);
    lines->push_back(text);
    std::snprintf(text, sizeof(text), "play losing %d finished %d", game.mLosing ? 1 : 0,
                  game.mFinished ? 1 : 0);
    lines->push_back(text);
    uint32_t hash = 2166136261u;
    const auto mix = [&hash](uint32_t word)
    {
        for (int32_t shift = 0; shift < 32; shift += 8)
            hash = (hash ^ ((word >> shift) & 0xFFu)) * 16777619u;
    };
    for (const std::vector<CBird>& row : game.mGridRows)
    {
        for (const CBird& bird : row)
        {
            mix(static_cast<uint32_t>(bird.state));
            mix(static_cast<uint32_t>(bird.color));
            mix(static_cast<uint32_t>(static_cast<int32_t>(bird.y * 100.0f)));
        }
    }
    std::snprintf(text, sizeof(text), "play grid rows %zu hash %08x", game.mGridRows.size(), hash);
    lines->push_back(text);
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
    if (const CGame* game = CurrentGame)
        AddPlaySummary(*game, lines);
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
