/*
 * Asks whether to leave the level for the main menu, saving it first. If the save fails, this
 * dialog gives way to another of its class that states the reason and has saving turned off, so a
 * second "yes" leaves without a save.
 */
#include "game/screens/CDialogQuit.h"

#include "game/play/CGame.h"
#include "game/play/PlayState.h"
#include "game/shell/CDataFile.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

#include <string>

namespace Vela
{

namespace
{

// Appending a null pointer to a std::string is undefined, so a missing text becomes an empty one.
const char* NonNull(const char* text)
{
    return text ? text : "";
}

} // namespace

CDialogQuit::CDialogQuit(const char* title, const char* text, GameApp* app, bool saveFirst)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 40, 24, 20), 10, FONT_GENERAL_BLACK,
                  FONT_STAT_TEXT),
      mSaveFirst(saveFirst)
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
        if (mSaveFirst && CurrentGame && !CurrentGame->SaveGame())
        {
            const DataFileFailure& failure = DataFileLastFailure();
            mApp->LogSaveFailure(failure);
            const std::string text =
                mApp->SaveFailureText(GameApp::PlayerFile::kSavedGame, failure) + " " +
                NonNull(Text("save_fail_quit"));
            // Both dialogs carry the same id, and the old one closes before the new one is shown.
            Close();
            Show(mApp, new CDialogQuit(Text("save_fail_tit"), text.c_str(), mApp, false));
            return;
        }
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
