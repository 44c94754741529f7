#include "game/screens/COptionsMenu.h"

#include "game/shell/GameApp.h"

namespace Vela
{

COptionsMenu::COptionsMenu(GameApp* app, int32_t direction, const char* layout)
    : CStandInMenu(app, direction, layout, GameApp::kScreenOptions)
{
}

} // namespace Vela
