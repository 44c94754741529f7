#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

class ButtonWidget;
class WidgetManager;

// Later: the screens the main menu opens (options, high scores, help, player, difficulty,
// continue) are built in full on CBaseMenu; until then each is this screen with its own
// layout and one button that returns to the main menu.
class CStandInMenu : public CBaseMenu
{
public:
    static constexpr int32_t kBackButton = 0;

    ButtonWidget* mBack = nullptr;
    int32_t mScreenId;
    // The slide direction back to the main menu.
    int32_t mReturnDirection;

    CStandInMenu(GameApp* app, int32_t direction, const char* layout, int32_t screenId);
    ~CStandInMenu() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
