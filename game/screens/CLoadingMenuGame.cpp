/*
 * Counts down while the logo stands still, then hands over to the main menu when the resources are
 * loaded too. Update keeps running its music check after that, and Draw leaves the picture to
 * DrawStillUnderlay unless it has been drawn for this frame already.
 */
#include "game/screens/CLoadingMenuGame.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/sound/MusicInterface.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"
#include "game/shell/GameState.h"

#include <utility>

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
    // Counting before the test lets the update that reaches 0 open the menu; while the screen
    // slides the count stands.
    if (mSlideOffset == 0 && mCountdown > 0 && !mOpened)
        --mCountdown;
    if (mSlideOffset == 0 && GameResourcesLoaded && mCountdown == 0 && !mOpened)
    {
        mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenGameLogo, -1);
        mOpened = 1;
    }
    if (!MenuMusicStarted && !mApp->IsSamplePlaying(SOUND_START_GAME))
    {
        // Set even when there is no music interface, so the start is tried once.
        MenuMusicStarted = 1;
        if (mApp->mMusicInterface)
            mApp->mMusicInterface->FadeIn(0, 0, 0.02, false);
    }
    CBaseMenu::Update();
    Invalidate();
}

void CLoadingMenuGame::Draw(Graphics* g)
{
    // The stage background may have drawn all of it already, with its own kept picture.
    if (!std::exchange(mUnderlaid, false))
        DrawStillUnderlay(g, true);
}

bool CLoadingMenuGame::AddStillUnderlayState(StillPicture::State& state, bool* whole) const
{
    *whole = true;
    if (!AddBaseStillState(state))
        return false;
    // The logo's size, change count and place go in so that a new picture or a slide gives a
    // different state.
    state.push_back(reinterpret_cast<intptr_t>(mLogo));
    if (mLogo)
        state.insert(state.end(), {mLogo->mWidth, mLogo->mHeight, mLogo->mChangeCount,
                                   mLogoRect[0] + mSlideOffset, mLogoRect[2]});
    return true;
}

void CLoadingMenuGame::DrawStillUnderlay(Graphics* g, bool moving)
{
    DrawBase(g, moving);
    if (mLogo)
        g->DrawImage(mLogo, mLogoRect[0] + mSlideOffset, mLogoRect[2]);
}

} // namespace Vela
