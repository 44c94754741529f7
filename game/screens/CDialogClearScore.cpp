/*
 * Asks before emptying the high-score list of one mode. "clear" empties the list in memory, saves
 * the table and then refreshes the score screen if there is one; "cancel" just closes the dialog.
 */
#include "game/screens/CDialogClearScore.h"

#include "game/screens/CMenuScore.h"
#include "game/shell/CHighScoreTable.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogClearScore::CDialogClearScore(const char* title, const char* text, GameApp* app,
                                     int32_t mode)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 40, 24, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT),
      mMode(mode)
{
}

void CDialogClearScore::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    AddTwoButtons("clear", "cancel");
}

void CDialogClearScore::ButtonDepress(int32_t id)
{
    Click();
    if (id == 0)
    {
        // The mode indexes the lists directly, hence the range check; a mode outside it clears
        // nothing, but the save still follows.
        if (mMode >= 0 && mMode < CHighScoreTable::kModes)
            HighScoreTable.mLists[mMode].clear();
        HighScoreTable.Save();
        if (mApp && mApp->mMenuScore)
            mApp->mMenuScore->RefreshTable(mMode);
        Close();
    }
    else if (id == 1)
    {
        Close();
    }
}

} // namespace Vela
