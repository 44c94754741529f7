#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

// Who made the game: six texts, two studio logos and a picture, with one button (and
// Enter) back to where the screen was opened from.
class CMenuCredits : public CBaseMenu
{
public:
    static constexpr int32_t kBackButton = 1;
    static constexpr int32_t kTextCount = 6;
    static constexpr int32_t kPictureCount = 3;

    ButtonWidget* mBack = nullptr; // owned
    int32_t mBackRect[4] = {};
    int32_t mTextRects[kTextCount][4] = {};
    int32_t mPictureRects[kPictureCount][4] = {};
    const char* mTexts[kTextCount] = {};
    MemoryImage* mPictures[kPictureCount] = {};
    // -1 returns to the main menu, anything else to the in-game menu.
    int32_t mReturnTo;

    CMenuCredits(GameApp* app, int32_t direction, const char* layout, int32_t returnTo);
    ~CMenuCredits() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(char character) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
