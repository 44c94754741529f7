#include "game/screens/CContinueMenu.h"

#include "game/shell/GameApp.h"

namespace Vela
{

CContinueMenu::CContinueMenu(GameApp* app, int32_t direction, const char* layout)
    : CStandInMenu(app, direction, layout, GameApp::kScreenContinue)
{
}

} // namespace Vela
