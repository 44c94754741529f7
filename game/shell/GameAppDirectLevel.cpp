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
    mDirectLevel.mWaitingForPlayer = false;
}

bool GameApp::AskingForFirstPlayer()
{
    return !ProfileList.GetCurrent() && ((mMainMenu && mMainMenu->mNoProfileYet) ||
                                         GetDialog(CDialogName::kDialogId) != nullptr);
}

void GameApp::BeginDirectLevel()
{
    if (mDirectLevel.mMode < 0)
        return;
    // On the first start the main menu asks for the player's name: the level opens once it
    // is given, so that nothing covers the dialog and the level is played under that name.
    mDirectLevel.mWaitingForPlayer = AskingForFirstPlayer();
    if (mDirectLevel.mWaitingForPlayer)
        return;
    if (!ProfileList.GetCurrent() && !ProfileList.Create(kDirectPlayerName))
        return;
    CPlayerProfile* profile = ProfileList.GetCurrent();
    const int32_t mode = mDirectLevel.mMode;
    GameMode = mode;
    profile->mCurrentMap[mode] = mDirectLevel.mMap;
    profile->mCurrentStage[mode] = mDirectLevel.mStage;
    profile->mCurrentLevel[mode] = mDirectLevel.mLevel;
    if (mDirectLevel.mStage - 1 != mCurrentStage)
        ChangeStage(mDirectLevel.mStage - 1);
    mDirectLevel.mMode = -1;
    mDirectLevel.mPending = true;
}

void GameApp::UpdateFrame()
{
    VelaAppBase::UpdateFrame();
    if (mDirectLevel.mWaitingForPlayer && !AskingForFirstPlayer())
        BeginDirectLevel();
    if (!mDirectLevel.mPending || !mMainMenu || mMainMenu->mSlideDirection != 0)
        return;
    // As the stage map does: the play screen opens once no stage switch runs.
    if (mDecorParallax && mDecorParallax->IsBusy())
        return;
    mDirectLevel.mPending = false;
    SwitchScreen(1, kScreenGame, kScreenMainMenu, -1);
}

} // namespace Vela
