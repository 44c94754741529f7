#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// The game's message box: a title, a text and "ok", which closes it. It tells the player
// that a profile of the name exists (and "ok" returns to the name dialog), or, under an id
// of its own, that a player file could not be saved.
class CDialogUniqName : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 1;

    CDialogUniqName(const char* title, const char* text, GameApp* app,
                    int32_t dialogId = kDialogId);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
