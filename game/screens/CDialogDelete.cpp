/*
 * Asks before deleting the current player's profile. "delete" removes it by name and then has the
 * player screen renew its list; "back" only closes the dialog.
 */
#include "game/screens/CDialogDelete.h"

#include "game/screens/CPlayerMenu.h"
#include "game/shell/CProfileList.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

#include <string>

namespace Vela
{

CDialogDelete::CDialogDelete(const char* title, const char* text, GameApp* app)
    : CGameDialog(app, kDialogId, title, text, Insets(30, 40, 30, 20), 3, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT)
{
}

void CDialogDelete::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    AddTwoButtons("delete", "back");
}

void CDialogDelete::ButtonDepress(int32_t id)
{
    Click();
    if (id == 0)
    {
        if (const CPlayerProfile* profile = ProfileList.GetCurrent())
        {
            // The record goes; its name is kept aside for the removal.
            const std::string name = profile->mName;
            ProfileList.Remove(name.c_str());
        }
        // The refresh has to follow the removal, or the list would still show the deleted player.
        // It also runs when there was no current profile to remove.
        if (mApp && mApp->mPlayerMenu)
            mApp->mPlayerMenu->RefreshList();
        Close();
    }
    else if (id == 1)
    {
        Close();
    }
}

} // namespace Vela
