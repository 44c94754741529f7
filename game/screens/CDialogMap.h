#pragma once

#include "game/screens/CGameDialog.h"

namespace Vela
{

// Whether to end the mode's run and start again at the level chosen on the stage map.
class CDialogMap : public CGameDialog
{
public:
    static constexpr int32_t kDialogId = 2;

    // The level spot 0..49 and the map 0..4 chosen.
    int32_t mSpot;
    int32_t mMap;
    int32_t mMode;
    // The stage map's start-pending byte, set when the player confirms.
    uint8_t* mStartPending;

    CDialogMap(const char* title, const char* text, GameApp* app, int32_t spot, int32_t map,
               int32_t mode, uint8_t* startPending);

    void AddedToManager(WidgetManager* manager) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
