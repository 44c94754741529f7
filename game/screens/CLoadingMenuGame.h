#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

// The game-logo screen: it slides in, shows the game's logo for two seconds and opens the
// main menu once the game is loaded. It stays alive off-screen afterwards, so that it can
// start the menu music when the start sound has ended.
class CLoadingMenuGame : public CBaseMenu
{
public:
    MemoryImage* mLogo = nullptr;
    int32_t mLogoRect[4] = {};
    // The main menu has been asked for.
    uint8_t mOpened = 0;
    // Updates the logo is shown once in place.
    int32_t mCountdown = 200;

    CLoadingMenuGame(GameApp* app, int32_t direction, const char* layout);
    ~CLoadingMenuGame() override;

    void Update() override;
    void Draw(Graphics* g) override;
    // All of it, off-screen or not.
    bool AddStillUnderlayState(StillPicture::State& state, bool* whole) const override;
    void DrawStillUnderlay(Graphics* g, bool moving) override;
};

} // namespace Vela
