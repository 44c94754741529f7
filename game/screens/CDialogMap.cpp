/*
 * Asks whether to drop the mode's run and begin again at a chosen level. "yes" records the old
 * run, resets the mode and writes the new place into the profile. Play is not opened from here:
 * the dialog only sets a byte that its creator watches.
 */
#include "game/screens/CDialogMap.h"

#include "game/shell/CHighScoreTable.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogMap::CDialogMap(const char* title, const char* text, GameApp* app, int32_t spot, int32_t map,
                       int32_t mode, uint8_t* startPending)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 40, 24, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT),
      mSpot(spot), mMap(map), mMode(mode), mStartPending(startPending)
{
}

void CDialogMap::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    AddTwoButtons("yes", "no");
}

void CDialogMap::ButtonDepress(int32_t id)
{
    Click();
    if (id == 1)
    {
        Close();
        return;
    }
    if (id != 0)
        return;
    CPlayerProfile* profile = ProfileList.GetCurrent();
    if (profile && mMode >= 0 && mMode < CPlayerProfile::kModes)
    {
        // Read before the reset and written back after it, so the reset cannot change it.
        const int32_t difficulty = profile->mDifficulty[mMode];
        HighScoreTable.Insert(mMode);
        CProfileList::ResetModeProgress(profile, mMode);
        // Spots count from 0, ten to a stage: spot 23 is stage 3, level 4, and spot 49 is stage 5,
        // level 10.
        profile->mCurrentStage[mMode] = mSpot / 10 + 1;
        profile->mCurrentLevel[mMode] = mSpot % 10 + 1;
        profile->mCurrentMap[mMode] = mMap;
        // A new run at another level keeps the difficulty of the old one.
        profile->mDifficulty[mMode] = difficulty;
        if (mApp)
            mApp->MoveBackgroundToStage(profile->mCurrentStage[mMode]);
        // The byte is borrowed and must outlive the dialog. It stays untouched when there is no
        // valid profile or mode.
        if (mStartPending)
            *mStartPending = 1;
    }
    Close();
}

} // namespace Vela
