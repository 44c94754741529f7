#include "game/screens/CDialogQuit.h"

#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

CDialogQuit::CDialogQuit(const char* title, const char* text, GameApp* app)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 40, 24, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT)
{
}

void CDialogQuit::AddedToManager(WidgetManager* manager)
{
    CGameDialog::AddedToManager(manager);
    AddTwoButtons("yes", "no");
}

void CDialogQuit::ButtonDepress(int32_t id)
{
    Click();
    if (id == 0 && mApp)
    {
        // The level in progress is kept for the continue screen.
        if (CurrentGame)
            CurrentGame->SaveGame();
        mApp->SwitchScreen(2, GameApp::kScreenMainMenu, GameApp::kScreenGameMenu, -1);
        mApp->CloseScreen(GameApp::kScreenGame);
        Close();
    }
    else if (id == 1)
    {
        Close();
    }
}

} // namespace Vela
