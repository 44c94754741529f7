#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to leave the level for the main menu; the level in progress is saved first. When
// it cannot be, the player is told why and asked again whether to leave it unsaved.
class CDialogQuit : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;

    // False once the save failed: "yes" then leaves without saving.
    bool mSaveFirst;

    CDialogQuit(const char* title, const char* text, GameApp* app, bool saveFirst = true);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
