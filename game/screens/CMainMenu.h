#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

class ButtonWidget;
class WidgetManager;

// The main menu: three start buttons for the modes, the options, high-score, help and exit
// buttons, the player's welcome line with the button that changes the player, and the
// birds on its wires.
class CMainMenu : public CBaseMenu
{
public:
    static constexpr int32_t kButtonCount = 13;
    static constexpr int32_t kWelcomeSize = 64;

    enum ButtonId
    {
        kOptions = 0,
        kHighScore = 1,
        kHelp = 2,
        kExit = 3,
        kStartAdventure = 5,
        kStartArcade = 6,
        kStartAction = 7,
        kNotYou = 8,
    };

    ButtonWidget* mButtons[kButtonCount] = {};
    MemoryImage* mMediumButtonImage = nullptr;
    MemoryImage* mBigBackImage = nullptr;
    MemoryImage* mCopyright = nullptr;
    int32_t mCopyrightRect[4] = {};
    int32_t mOptionsRect[4] = {};
    int32_t mHighScoreRect[4] = {};
    int32_t mHelpRect[4] = {};
    int32_t mExitRect[4] = {};
    int32_t mStartAdventureRect[4] = {};
    int32_t mStartArcadeRect[4] = {};
    int32_t mStartActionRect[4] = {};
    int32_t mNotYouRect[4] = {};
    int32_t mMediumButtonEntry[4] = {};
    int32_t mBigBackEntry[4] = {};
    // Sizes all three start buttons.
    int32_t mStartSizeRect[4] = {};
    const char* mWelcomeText = nullptr;
    int32_t mWelcomeRect[4] = {};
    char mWelcomeLine[kWelcomeSize] = {};
    // There was no player when the screen was made: it asks for a name once in place.
    uint8_t mNoProfileYet = 0;
    bool mShown = false;
    bool mStarted = false;

    CMainMenu(GameApp* app, int32_t direction, const char* layout);
    ~CMainMenu() override;

    // Greets the current player, or no one.
    void UpdateWelcomeText();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int32_t id) override;
    // The screen base, the start buttons' backs, the welcome line and the copyright.
    bool AddStillUnderlayState(StillPicture::State& state, bool* whole) const override;
    void DrawStillUnderlay(Graphics* g, bool moving) override;

private:
    int32_t* ButtonRect(int32_t id);
    void StartMode(int32_t mode);
};

} // namespace Vela
