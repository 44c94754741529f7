#pragma once

#include "framework/widgets/CheckboxListener.h"
#include "game/play/CBird.h"
#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

class Checkbox;

// The help of a mode: a title, a picture, five blocks of text, animated special birds and
// a coin, and a live demonstration of two small guns. Opened before a new game (value 0) its
// button starts the game; from the in-game menu (4) it returns there; from the main menu
// (any other value) it returns to the menu, and arrows step through the modes. A checkbox
// keeps the help from showing before new games of the mode.
class CHelpMenu : public CBaseMenu, public CheckboxListener
{
public:
    enum ControlId
    {
        kOk = 0,
        kPrevious = 1,
        kNext = 2,
        kDontShow = 3,
    };
    static constexpr int32_t kBeforeNewGame = 0;
    static constexpr int32_t kFromGameMenu = 4;
    static constexpr int32_t kTextBlocks = 5;
    // The demonstration's birds: loaded in gun 0, next in gun 0, loaded in gun 1, next in
    // gun 1, and the shot in flight.
    enum DemoBird
    {
        kGun0Loaded = 0,
        kGun0Next = 1,
        kGun1Loaded = 2,
        kGun1Next = 3,
        kShot = 4,
        kDemoBirds = 5,
    };
    // Shots bounce off a wall at this x.
    static constexpr float kDemoWallX = 70;

    ButtonWidget* mOk = nullptr;       // owned
    ButtonWidget* mPrevious = nullptr; // owned
    ButtonWidget* mNext = nullptr;     // owned
    Checkbox* mDontShow = nullptr;     // owned
    MemoryImage* mCheckBox = nullptr;
    MemoryImage* mHowTo1 = nullptr;
    MemoryImage* mHowTo2 = nullptr;
    // The action mode's own picture; without it the action page shows the first.
    MemoryImage* mHowTo3 = nullptr;
    // Drawn over the icons' birds.
    MemoryImage* mIconOverlays[3] = {};
    int32_t mHowTo1Rect[4] = {};
    int32_t mHowTo2Rect[4] = {};
    int32_t mHowTo3Rect[4] = {};
    int32_t mOkRect[4] = {};
    int32_t mPreviousRect[4] = {};
    int32_t mNextRect[4] = {};
    int32_t mCheckBoxRect[4] = {};
    int32_t mOpenedFrom;
    int32_t mShownMode = 0;
    const char* mTitle = nullptr;
    int32_t mTitleRect[4] = {};
    int32_t mCoinRect[4] = {};
    int32_t mIconRects[3][4] = {};
    // The demonstration: the guns' places, their angles (radians, positive to the left).
    int32_t mGunX[2] = {};
    int32_t mGunY[2] = {};
    double mGunAngle[2] = {};
    int32_t mFireFrame = 0;
    int32_t mCoinFrame = 0;
    CBird mDemoBirds[kDemoBirds];
    int32_t mOverlayFrame = 0;
    uint8_t mShotInFlight = 0;
    // Where each gun aims; gun 0 sweeps between 0 and 400.
    int32_t mAimX[2] = {};
    uint8_t mSweepingLeft = 0;
    int32_t mIconFrames[3] = {};
    int32_t mSwapInterval = 100;
    int32_t mSwapCountdown = 0;
    int32_t mReloadDelay = 130;
    int32_t mReloadCountdown = 0;
    int32_t mTextRects[kTextBlocks][4] = {};
    const char* mTexts[kTextBlocks] = {};
    int32_t mDontShowRect[4] = {};
    const char* mDontShowText = nullptr;
    uint8_t mStartPending = 0;

    CHelpMenu(GameApp* app, int32_t direction, const char* layout, int32_t openedFrom);
    ~CHelpMenu() override;

    // The title and first text block of a mode; the help before a new game keeps its own.
    void SetModeTexts(int32_t mode);
    // The picture of the shown mode and its place.
    MemoryImage* ModePicture(const int32_t** rect) const;
    // Turns a gun toward the target and places its loaded bird at the muzzle; gun 0 holds
    // still while its shot is in flight.
    void AimDemoGun(int32_t gun, int32_t targetX, int32_t targetY);
    // Gun 0 fires its loaded bird and reloads from its queue.
    void FireDemoBird();
    // One step of the bird's size change.
    void MoveDemoBird(CBird& bird);
    // The left wall: true on the step that starts a bounce.
    bool BounceDemoBird(CBird& bird);
    bool IsDemoBirdGone(CBird& bird);
    void DrawDemoBird(const CBird& bird, Graphics* g);
    void DrawDemo(Graphics* g);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(char character) override;
    void ButtonDepress(int32_t id) override;
    void CheckboxChecked(int32_t id, bool checked) override;

private:
    void PlaceControls();
    void StepIcons();
    void SetUpDemo();
    void StepDemo();
    void DrawIcons(Graphics* g);
};

} // namespace Vela
