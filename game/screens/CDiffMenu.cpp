#include "game/screens/CDiffMenu.h"

#include "game/shell/GameApp.h"

namespace Vela
{

CDiffMenu::CDiffMenu(GameApp* app, int32_t direction, const char* layout)
    : CStandInMenu(app, direction, layout, GameApp::kScreenDifficulty)
{
}

} // namespace Vela
