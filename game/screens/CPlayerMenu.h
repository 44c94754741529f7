#pragma once

#include "game/screens/CStandInMenu.h"

namespace Vela
{

// Later: the player screen in full; for now it opens and returns to the main menu.
class CPlayerMenu : public CStandInMenu
{
public:
    CPlayerMenu(GameApp* app, int32_t direction, const char* layout);
};

} // namespace Vela
