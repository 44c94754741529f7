#include "game/screens/CLoadingMenuGame.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/sound/MusicInterface.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

namespace Vela
{

CLoadingMenuGame::CLoadingMenuGame(GameApp* app, int32_t direction, const char* layout)
{
    SetUpScreen(app, direction, layout);
    mLogo = GetImage("logo_game");
    GetEntryRect(mLogoRect, "logo_game");
}

CLoadingMenuGame::~CLoadingMenuGame()
{
    mLogo = nullptr;
}

void CLoadingMenuGame::Update()
{
    if (mImages)
        mImages->Animate(this);
    if (mSlideOffset == 0 && mCountdown > 0 && !mOpened)
        --mCountdown;
    if (mSlideOffset == 0 && GameResourcesLoaded && mCountdown == 0 && !mOpened)
    {
        mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenGameLogo, -1);
        mOpened = 1;
    }
    if (!MenuMusicStarted && !mApp->IsSamplePlaying(SOUND_START_GAME))
    {
        MenuMusicStarted = 1;
        if (mApp->mMusicInterface)
            mApp->mMusicInterface->FadeIn(0, 0, 0.02, false);
    }
    CBaseMenu::Update();
    Invalidate();
}

void CLoadingMenuGame::Draw(Graphics* g)
{
    CBaseMenu::Draw(g);
    if (mLogo)
        g->DrawImage(mLogo, mLogoRect[0] + mSlideOffset, mLogoRect[2]);
}

} // namespace Vela
