/*
 * Handles the four buttons of the menu shown during play, on top of the layout and drawing of
 * COptionsScreen. Credits and help replace this screen, quit opens a dialog over it, and Resume
 * goes either to the map or back to the waiting play screen, depending on mReturnMode.
 */
#include "game/screens/CGameMenu.h"

#include "framework/sound/MusicInterface.h"
#include "game/play/CGame.h"
#include "game/screens/CDialogQuit.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

namespace
{

// The button pairs stand in the order of ButtonId.
const COptionsScreen::Layout kLayout = {
    "game_m_tit",
    {4, 7, 8},
    5,
    6,
    4,
    {{"ok", "resume"}, {"credits", nullptr}, {"help", nullptr}, {"quit", "quit_game"}}};

} // namespace

CGameMenu::CGameMenu(GameApp* app, int32_t direction, const char* layout, int32_t returnMode)
    : COptionsScreen(app, direction, layout, kLayout), mReturnMode(returnMode)
{
}

void CGameMenu::Resume()
{
    CBaseMenu* game = mApp->GetScreen(GameApp::kScreenGame);
    // Without a play screen there is nothing to slide back, so the map is opened even when the
    // return mode is -1.
    if (mReturnMode != -1 || !game)
    {
        mApp->SwitchScreen(1, GameApp::kScreenMap, GameApp::kScreenGameMenu, 1);
        return;
    }
    MusicInterface* music = mApp->mMusicInterface;
    // Song 0 gives way to the stage's own song, numbered from 1: stage 0 plays song 1.
    if (music && music->IsPlaying(0))
    {
        music->FadeOut(0, true, 0.004);
        music->FadeIn(mApp->mCurrentStage + 1, 0, 0.001, false);
    }
    if (mApp->mGame)
        mApp->mGame->mRunning = true;
    // The play screen slid out to the right when this menu opened; it slides back.
    game->mClosing = 1;
    game->mEntering = 1;
    game->mSlideDirection = 1;
    mApp->SwitchScreen(game->mSlideDirection, -1, GameApp::kScreenGameMenu, -1);
}

void CGameMenu::ButtonDepress(int32_t id)
{
    if (IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    switch (id)
    {
        case kResume:
            Resume();
            break;
        case kCredits:
            mApp->SwitchScreen(2, GameApp::kScreenCredits, GameApp::kScreenGameMenu, 1);
            break;
        case kHelp:
            // The 4 is CHelpMenu::kFromGameMenu, which makes the help return to this menu.
            mApp->SwitchScreen(2, GameApp::kScreenHelp, GameApp::kScreenGameMenu, 4);
            break;
        case kQuit:
            CGameDialog::Show(mApp,
                              new CDialogQuit(GetText("quit_tit"), GetText("quit_text"), mApp));
            break;
        default:
            break;
    }
}

} // namespace Vela
