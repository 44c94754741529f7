#pragma once

#include "game/screens/CStandInMenu.h"

namespace Vela
{

// Later: the difficulty screen in full; for now it opens and returns to the main menu.
class CDiffMenu : public CStandInMenu
{
public:
    CDiffMenu(GameApp* app, int32_t direction, const char* layout);
};

} // namespace Vela
