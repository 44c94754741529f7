#pragma once

#include "framework/widgets/ListListener.h"
#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

class ListWidget;
class ScrollbarWidget;

// The list of player profiles: a click on a name makes it the current player; buttons go
// back, delete the current player or create a new one.
class CPlayerMenu : public CBaseMenu, public ListListener
{
public:
    enum ButtonId
    {
        kDone = 0,
        kDelete = 1,
        kCancel = 2,
        kCreate = 3,
        kButtonCount = 4,
    };
    static constexpr int32_t kListId = 4;
    static constexpr int32_t kScrollbarId = 5;
    static constexpr int32_t kScrollbarWidth = 36;

    ListWidget* mList = nullptr;           // owned
    ScrollbarWidget* mScrollbar = nullptr; // owned
    ButtonWidget* mButtons[kButtonCount] = {};
    int32_t mButtonRects[kButtonCount][4] = {};
    MemoryImage* mListBack = nullptr;
    int32_t mTitleRect[4] = {};
    int32_t mListBackRect[4] = {};
    int32_t mListRect[4] = {};
    const char* mTitle = nullptr;

    CPlayerMenu(GameApp* app, int32_t direction, const char* layout);
    ~CPlayerMenu() override;

    // Fills the list with the profiles in their order and selects the current one.
    void RefreshList();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int32_t id) override;
    void ListClicked(int32_t id, int32_t lineIndex, int32_t clickCode) override;
};

} // namespace Vela
