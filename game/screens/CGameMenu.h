#pragma once

#include "game/screens/COptionsScreen.h"

namespace Vela
{

// The in-game menu: the options with resume, credits, help and quit. Opened over a running
// level (return mode -1) it resumes the level; opened from the stage map between levels it
// returns to the map.
class CGameMenu : public COptionsScreen
{
public:
    enum ButtonId
    {
        kResume = 0,
        kCredits = 1,
        kHelp = 2,
        kQuit = 3,
    };

    int32_t mReturnMode;

    CGameMenu(GameApp* app, int32_t direction, const char* layout, int32_t returnMode);

    void ButtonDepress(int32_t id) override;

private:
    void Resume();
};

} // namespace Vela
