#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to delete the current player's profile.
class CDialogDelete : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;

    CDialogDelete(const char* title, const char* text, GameApp* app);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
