#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

// The choice of difficulty before a new run of a mode: beginner, advanced or expert. The
// run starts at once; the help comes first for a player at the very start of the mode,
// otherwise the stage map.
class CDiffMenu : public CBaseMenu
{
public:
    enum ButtonId
    {
        kBack = 0,
        kExpert = 1,
        kAdvanced = 2,
        kBeginner = 3,
        kButtonCount = 4,
    };

    ButtonWidget* mButtons[kButtonCount] = {};
    MemoryImage* mBigButton = nullptr;
    int32_t mBigButtonRect[4] = {};
    int32_t mButtonRects[kButtonCount][4] = {};
    int32_t mTitleRect[4] = {};
    const char* mTitle = nullptr;
    // Kept for a choice that would start play at once; none does.
    uint8_t mStartPending = 0;

    CDiffMenu(GameApp* app, int32_t direction, const char* layout);
    ~CDiffMenu() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
