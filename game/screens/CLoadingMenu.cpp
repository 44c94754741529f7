/*
 * Runs the start-up logos as a small state machine that Update steps and Draw shows. The logo's
 * opacity rises to 255, then the screen waits until loading is over, and two holds follow: the
 * first ends by lifting the cover, the second by fading to the other logo or by opening the next
 * screen. LogoHoldCountdown is shared by these holds and the last one, so it is refilled before it
 * is used again.
 */
#include "game/screens/CLoadingMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/CEngineImageBase.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameState.h"
#include "platform/time/Clock.h"

#include <algorithm>

namespace Vela
{

int32_t LogoHoldCountdown = 100;

namespace
{

constexpr int32_t kHold = 100;

} // namespace

CLoadingMenu::CLoadingMenu(GameApp* app, const char* layout)
{
    SetUpScreen(app, 0, layout);
    mEntering = 0;
    ScreenFadeAlpha = 255;
    ScreenFadeState = 3;
    mLogo = GetImage("comp_logo");
    if (mLogo)
    {
        GetEntryRect(mLogoRect, "comp_logo");
        mSecondLogo = GetImage("izdat_logo");
        GetEntryRect(mSecondLogoRect, "izdat_logo");
    }
    else
    {
        // Without the first picture the second one takes its place and mSecondLogo stays null,
        // which makes Update skip states 2 to 5.
        mLogo = GetImage("izdat_logo");
        GetEntryRect(mLogoRect, "izdat_logo");
    }
}

CLoadingMenu::~CLoadingMenu()
{
    mLogo = nullptr;
    mSecondLogo = nullptr;
}

void CLoadingMenu::OpenGameLogo()
{
    // State 7 has no case in Update, so the switch is asked for once.
    mState = 7;
    mApp->SwitchScreen(1, GameApp::kScreenGameLogo, GameApp::kScreenStartup, -1);
}

void CLoadingMenu::Update()
{
    if (mImages)
        mImages->Animate(this);
    switch (mState)
    {
        case 0:
            if (mAlpha < 255)
            {
                ++mAlpha;
                break;
            }
            // The application's own end of loading comes at the same update in a
            // recorded run and its replay; the thread's flag alone may not.
            if (!LoadingThreadDone || !mApp->mLoadingCompleted)
                break;
            // The count starts after loading has finished, however long the logo has been up; both
            // passes through here take 100 updates.
            if (--LogoHoldCountdown > 0)
                break;
            LogoHoldCountdown = kHold;
            if (!mCoverLifted)
            {
                mCoverLifted = true;
                ScreenFadeState = 2;
                ScreenFadeAlpha = 255;
            }
            else if (mSecondLogo)
            {
                mState = 2;
            }
            else
            {
                OpenGameLogo();
            }
            break;
        case 2:
            if (--mAlpha <= 0)
            {
                mAlpha = 0;
                // The next logo takes the place of the first at once.
                mLogo = mSecondLogo;
                for (int32_t i = 0; i < 4; ++i)
                    mLogoRect[i] = mSecondLogoRect[i];
                mState = 4;
            }
            break;
        case 4:
            if (++mAlpha >= 255)
            {
                mAlpha = 255;
                mState = 5;
                LogoHoldCountdown = kHold;
            }
            break;
        case 5:
            if (--LogoHoldCountdown <= 0)
                OpenGameLogo();
            break;
        default:
            break;
    }
    // The loading thread's requests are taken here, on the main thread.
    mApp->mStartupRedrawRequested = false;
    CBaseMenu::Update();
    Invalidate();
}

void CLoadingMenu::Draw(Graphics* g)
{
    // The first frame after loading still counts the time since the one before.
    const DWORD last = mApp->mLastLoadingFrameTick;
    if (last != 0)
    {
        const DWORD now = GetTickCount();
        mApp->mLongestLoadingFrameGap = std::max(mApp->mLongestLoadingFrameGap, now - last);
        // Zero ends the measuring: the first frame that sees the thread done still adds its gap,
        // then stores 0 so that the next ones can skip this block. The unsigned subtraction stays
        // right when the tick count wraps.
        mApp->mLastLoadingFrameTick = LoadingThreadDone ? 0 : now;
    }
    CBaseMenu::Draw(g);
    if (!mLogo)
        return;
    g->SetColor(Color(255, 255, 255, mAlpha));
    g->SetColorizeImages(true);
    g->DrawImage(mLogo, mLogoRect[0] + mSlideOffset, mLogoRect[2]);
    g->SetColorizeImages(false);
}

} // namespace Vela
