#include "game/screens/CDialogLoading.h"

#include "game/play/CGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

namespace Vela
{

uint8_t CDialogLoading::sLoadingState = CDialogLoading::kFinished;
uint8_t CDialogLoading::sLoadingSucceeded = 1;

CDialogLoading::CDialogLoading(const char* title, const char* text, GameApp* app,
                               int32_t screenToClose)
    : CGameDialog(app, kDialogId, title, text, Insets(24, 60, 24, 50), 30, FONT_GENERAL_BLACK,
                  FONT_GENERAL_BLACK),
      mScreenToClose(screenToClose)
{
    sLoadingState = kPending;
    sLoadingSucceeded = 1;
}

void CDialogLoading::Update()
{
    if (mFade >= kFullFade && sLoadingState == kPending)
    {
        // The whole level loads within this update, behind the full veil.
        if (!mApp || !mApp->mGame || !mApp->mGame->StartLevel(GameMode, false))
        {
            sLoadingSucceeded = 0;
            // The player is back where the level was chosen, and is told why.
            if (mApp)
                mApp->TellPlayerUnread("read_fail_level");
        }
        sLoadingState = kStarted;
    }
    else
    {
        if (mFade < kFullFade && sLoadingState == kPending)
            mFade += kFadeStep;
        if (sLoadingState != kStarted)
        {
            Widget::Update();
            Invalidate();
            return;
        }
    }
    if (mFade > 0)
        mFade -= kFadeStep;
    else
        Finish();
    Widget::Update();
    Invalidate();
}

void CDialogLoading::Finish()
{
    if (mApp)
    {
        if (sLoadingSucceeded && mApp->mGame)
        {
            mApp->mGame->mSlideDirection = 1;
            mApp->mGame->mEntering = 1;
            mApp->SwitchScreen(1, -1, mScreenToClose, -1);
        }
        else
        {
            mApp->KillGame();
            // The start faded the menu music out: it comes back, as after a level.
            mApp->FadeInMenuMusic();
            // A level opened from the main menu itself (one named on the command line) finds
            // it still in place: it stays, where a switch would slide it out and close it.
            if (mScreenToClose != GameApp::kScreenMainMenu || !mApp->mMainMenu)
                mApp->SwitchScreen(1, GameApp::kScreenMainMenu, mScreenToClose, -1);
        }
        Close();
    }
    sLoadingState = kFinished;
}

} // namespace Vela
