#pragma once

#include "game/screens/CStandInMenu.h"

namespace Vela
{

// Later: the options screen in full; for now it opens and returns to the main menu.
class COptionsMenu : public CStandInMenu
{
public:
    COptionsMenu(GameApp* app, int32_t direction, const char* layout);
};

} // namespace Vela
