/*
 * Asks whether to give up the current player's run in one mode. "yes" enters the run in the high
 * scores, puts the mode back at its beginning and goes from the continue screen to the difficulty
 * screen; "no" leaves everything as it was.
 */
#include "game/screens/CDialogDelScore.h"

#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogDelScore::CDialogDelScore(const char* title, const char* text, GameApp* app, int32_t mode)
    : CGameDialog(app, kDialogId, title, text, Insets(30, 40, 30, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT),
      mMode(mode)
{
}

void CDialogDelScore::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    AddTwoButtons("yes", "no");
}

void CDialogDelScore::ButtonDepress(int32_t id)
{
    Click();
    if (id == 0)
    {
        CPlayerProfile* profile = ProfileList.GetCurrent();
        if (profile && mMode >= 0 && mMode < CPlayerProfile::kModes)
        {
            // The run so far earns its place before it is given up.
            HighScoreTable.Insert(mMode);
            CProfileList::ResetModeProgress(profile, mMode);
            // Stage and level count from 1 but the map from 0, so 1, 1 and 0 mean the very
            // beginning. They are written after the reset, so it cannot change them.
            profile->mCurrentStage[mMode] = 1;
            profile->mCurrentLevel[mMode] = 1;
            profile->mCurrentMap[mMode] = 0;
        }
        if (mApp)
            mApp->SwitchScreen(1, GameApp::kScreenDifficulty, GameApp::kScreenContinue, -1);
        Close();
    }
    else if (id == 1)
    {
        Close();
    }
}

} // namespace Vela
