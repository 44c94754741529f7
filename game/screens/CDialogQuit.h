#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to leave the level for the main menu; the level in progress is saved first.
class CDialogQuit : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;

    CDialogQuit(const char* title, const char* text, GameApp* app);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
