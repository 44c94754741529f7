/*
 * Supplies the ids, title and buttons for the main menu's options screen and handles its two
 * exits; COptionsScreen does the rest.
 */
#include "game/screens/COptionsMenu.h"

#include "game/shell/GameApp.h"
#include "game/shell/GameResources.h"

namespace Vela
{

namespace
{

// A button's index here becomes its id, so "ok" and "credits" must keep the order of ButtonId.
const COptionsScreen::Layout kLayout = {
    "options", {2, 5, 6}, 3, 4, 2, {{"ok", nullptr}, {"credits", nullptr}}};

} // namespace

COptionsMenu::COptionsMenu(GameApp* app, int32_t direction, const char* layout)
    : COptionsScreen(app, direction, layout, kLayout)
{
}

void COptionsMenu::ButtonDepress(int32_t id)
{
    if (IsSliding())
        return;
    mApp->PlaySample(SOUND_BUTTON);
    if (id == kOk)
        mApp->SwitchScreen(1, GameApp::kScreenMainMenu, GameApp::kScreenOptions, -1);
    else if (id == kCredits)
        mApp->SwitchScreen(2, GameApp::kScreenCredits, GameApp::kScreenOptions, -1);
}

} // namespace Vela
