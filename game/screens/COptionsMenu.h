#pragma once

#include "game/screens/COptionsScreen.h"

namespace Vela
{

// The options opened from the main menu, with the way back and to the credits.
class COptionsMenu : public COptionsScreen
{
public:
    enum ButtonId
    {
        kOk = 0,
        kCredits = 1,
    };

    COptionsMenu(GameApp* app, int32_t direction, const char* layout);

    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
