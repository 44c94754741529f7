#include "game/screens/CHelpMenu.h"

#include "game/shell/GameApp.h"

namespace Vela
{

CHelpMenu::CHelpMenu(GameApp* app, int32_t direction, const char* layout, int32_t openedFrom)
    : CStandInMenu(app, direction, layout, GameApp::kScreenHelp), mOpenedFrom(openedFrom)
{
}

} // namespace Vela
