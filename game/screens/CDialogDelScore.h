#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to give up a mode's run for a new one: its score goes into the high scores, its
// progress starts again and the difficulty screen opens.
class CDialogDelScore : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;

    int32_t mMode;

    CDialogDelScore(const char* title, const char* text, GameApp* app, int32_t mode);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
