#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to empty the high-score list of the mode shown.
class CDialogClearScore : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;

    int32_t mMode;

    CDialogClearScore(const char* title, const char* text, GameApp* app, int32_t mode);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
