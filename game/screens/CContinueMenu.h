#pragma once

#include "game/screens/CStandInMenu.h"

namespace Vela
{

// Later: the continue screen in full; for now it opens and returns to the main menu.
class CContinueMenu : public CStandInMenu
{
public:
    CContinueMenu(GameApp* app, int32_t direction, const char* layout);
};

} // namespace Vela
