#pragma once

#include "game/screens/CStandInMenu.h"

namespace Vela
{

// Later: the help screen in full; for now it opens and returns to the main menu.
class CHelpMenu : public CStandInMenu
{
public:
    // Where it was opened from: 0 before a run starts, 4 the in-game options, 100 the
    // main menu.
    int32_t mOpenedFrom;

    CHelpMenu(GameApp* app, int32_t direction, const char* layout, int32_t openedFrom);
};

} // namespace Vela
