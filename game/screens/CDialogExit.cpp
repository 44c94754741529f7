/*
 * Asks whether to leave the program: one answer shuts the application down, the other closes the
 * dialog.
 */
#include "game/screens/CDialogExit.h"

#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogExit::CDialogExit(const char* title, const char* text, GameApp* app)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 40, 24, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT)
{
}

void CDialogExit::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    AddTwoButtons("yes", "no");
}

void CDialogExit::ButtonDepress(int32_t id)
{
    Click();
    // Only "no" closes the dialog here; an id that is neither kYes nor kNo does nothing beyond the
    // click.
    if (id == kYes)
    {
        // The program ends; the dialog stays until the application goes.
        if (mApp)
            mApp->Shutdown();
    }
    else if (id == kNo)
    {
        Close();
    }
}

} // namespace Vela
