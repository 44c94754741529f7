#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Tells the player that a profile of the name exists; "ok" returns to the name dialog.
class CDialogUniqName : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 1;

    CDialogUniqName(const char* title, const char* text, GameApp* app);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
