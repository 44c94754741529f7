#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to leave the game: "yes" ends the program, "no" closes the dialog.
class CDialogExit : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;
    static constexpr int32_t kYes = 0;
    static constexpr int32_t kNo = 1;

    CDialogExit(const char* title, const char* text, GameApp* app);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
