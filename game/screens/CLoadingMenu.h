#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

// Updates a logo is held, counted down by the start-up logo screen.
extern int32_t LogoHoldCountdown;

// The start-up logo screen: under a black cover it fades its first logo in, waits for the
// loading thread, lifts the cover, fades over to the second logo, holds it and opens the
// game-logo screen.
class CLoadingMenu : public CBaseMenu
{
public:
    MemoryImage* mLogo = nullptr;
    MemoryImage* mSecondLogo = nullptr;
    // 0 first logo in and held, 2 first logo out, 4 next logo in, 5 held, 7 done; the
    // steps between them (3 take the next logo, 6 open the game-logo screen) pass at once.
    uint8_t mState = 0;
    int32_t mLogoRect[4] = {};
    int32_t mSecondLogoRect[4] = {};
    // Opacity of the logo shown.
    int32_t mAlpha = 0;
    // The first hold has ended and the cover is lifting.
    bool mCoverLifted = false;

    CLoadingMenu(GameApp* app, const char* layout);
    ~CLoadingMenu() override;

    void Update() override;
    void Draw(Graphics* g) override;

private:
    void OpenGameLogo();
};

} // namespace Vela
