#include "game/shell/GameApp.h"

#include "game/screens/CDecorParallax.h"
#include "game/screens/CDialogName.h"
#include "game/screens/CMainMenu.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameState.h"

#include <algorithm>

// A level opened straight from the main menu, for playing and checking a level without
// walking through the menus (the program's "-level" option and the tests).

namespace Vela
{

namespace
{

constexpr const char* kDirectPlayerName = "Player";

} // namespace

void GameApp::RequestDirectLevel(int32_t mode, int32_t map, int32_t stage, int32_t level)
{
    mDirectLevel.mMode = std::clamp(mode, 0, CPlayerProfile::kModes - 1);
    mDirectLevel.mMap = std::clamp(map, 0, CPlayerProfile::kMaps - 1);
    mDirectLevel.mStage = std::clamp(stage, 1, CPlayerProfile::kStages);
    mDirectLevel.mLevel = std::clamp(level, 1, CPlayerProfile::kLevels);
    mDirectLevel.mPending = false;
}

void GameApp::BeginDirectLevel()
{
    if (mDirectLevel.mMode < 0)
        return;
    if (!ProfileList.GetCurrent())
    {
        if (!ProfileList.Create(kDirectPlayerName))
            return;
        // A main menu still coming in sees the new player and greets it; one that already
        // asked for a name is answered by the level's player.
        KillDialog(CDialogName::kDialogId);
    }
    CPlayerProfile* profile = ProfileList.GetCurrent();
    const int32_t mode = mDirectLevel.mMode;
    GameMode = mode;
    profile->mCurrentMap[mode] = mDirectLevel.mMap;
    profile->mCurrentStage[mode] = mDirectLevel.mStage;
    profile->mCurrentLevel[mode] = mDirectLevel.mLevel;
    // A run of the mode, as the difficulty screen starts one (at the player's difficulty), so
    // that a game left in or after the level is offered again by the continue screen.
    profile->mRunUnderWay[mode] = 1;
    MoveBackgroundToStage(mDirectLevel.mStage);
    mDirectLevel.mMode = -1;
    mDirectLevel.mPending = true;
}

void GameApp::UpdateFrame()
{
    VelaAppBase::UpdateFrame();
    OpenDirectLevelWhenReady();
    ShowToldMessages();
    CheckInvariants();
}

void GameApp::OpenDirectLevelWhenReady()
{
    if (!mDirectLevel.mPending || !mMainMenu || mMainMenu->mSlideDirection != 0)
        return;
    // As the stage map does: the play screen opens once no stage switch runs.
    if (mDecorParallax && mDecorParallax->IsBusy())
        return;
    mDirectLevel.mPending = false;
    SwitchScreen(1, kScreenGame, kScreenMainMenu, -1);
}

} // namespace Vela
