#pragma once

#include "game/screens/CGameDialog.h"

#include <cstdint>

namespace Vela
{

// The veil shown while the play screen loads its level: it darkens, starts the level at
// full veil, clears, and then slides the play screen in and the screen it was opened from
// out; a level that fails to start returns to the main menu.
class CDialogLoading : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 0;

    // Loading states shared by the loading dialogs (one exists at a time).
    static constexpr uint8_t kStarted = 0;
    static constexpr uint8_t kPending = 1;
    static constexpr uint8_t kFinished = 2;
    static uint8_t sLoadingState;
    static uint8_t sLoadingSucceeded;

    int32_t mScreenToClose;

    CDialogLoading(const char* title, const char* text, GameApp* app, int32_t screenToClose);

    void Update() override;

private:
    void Finish();
};

} // namespace Vela
