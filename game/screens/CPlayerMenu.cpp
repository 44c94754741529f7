#include "game/screens/CPlayerMenu.h"

#include "game/shell/GameApp.h"

namespace Vela
{

CPlayerMenu::CPlayerMenu(GameApp* app, int32_t direction, const char* layout)
    : CStandInMenu(app, direction, layout, GameApp::kScreenPlayer)
{
}

} // namespace Vela
