#include "game/screens/CDialogLoading.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CGame.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

namespace Vela
{

uint8_t CDialogLoading::sLoadingState = CDialogLoading::kFinished;
uint8_t CDialogLoading::sLoadingSucceeded = 1;

namespace
{

constexpr int32_t kFadeStep = 4;
constexpr int32_t kFullFade = 100;

Image* DialogPicture(GameApp* app)
{
    return app && app->mAppImages ? app->mAppImages->GetImage("dlg") : nullptr;
}

} // namespace

CDialogLoading::CDialogLoading(const char* title, const char* text, GameApp* app,
                               int32_t screenToClose)
    : Dialog(DialogPicture(app), nullptr, kDialogId, true, title ? title : "", text ? text : "", "",
             ButtonsNone),
      mApp(app), mScreenToClose(screenToClose)
{
    mContentInsets = Insets(24, 60, 24, 50);
    mSpaceAfterHeader = 30;
    if (FONT_GENERAL_BLACK)
    {
        SetHeaderFont(FONT_GENERAL_BLACK);
        SetLinesFont(FONT_GENERAL_BLACK);
    }
    // The veil covers the whole window, beyond the dialog.
    mClip = false;
    sLoadingState = kPending;
    sLoadingSucceeded = 1;
}

void CDialogLoading::Update()
{
    if (mFade >= kFullFade && sLoadingState == kPending)
    {
        // The whole level loads within this update, behind the full veil.
        if (!mApp || !mApp->mGame || !mApp->mGame->StartLevel(GameMode, false))
            sLoadingSucceeded = 0;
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
    sLoadingState = kFinished;
    if (!mApp)
        return;
    if (sLoadingSucceeded && mApp->mGame)
    {
        mApp->mGame->mSlideDirection = 1;
        mApp->mGame->mEntering = 1;
        mApp->SwitchScreen(1, -1, mScreenToClose, -1);
    }
    else
    {
        mApp->KillGame();
        mApp->SwitchScreen(1, GameApp::kScreenMainMenu, mScreenToClose, -1);
    }
    mApp->KillDialogObject(this);
}

void CDialogLoading::Draw(Graphics* g)
{
    if (mFade > 0 && mApp)
    {
        g->SetColor(Color(0, 0, 0, mFade));
        g->FillRect(-mApp->mWidth, -mApp->mHeight, 2 * mApp->mWidth + 20, 2 * mApp->mHeight + 20);
    }
    Dialog::Draw(g);
}

} // namespace Vela
