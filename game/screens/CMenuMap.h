#pragma once

#include "game/play/CLevelData.h"
#include "game/screens/CBaseMenu.h"

#include <cstdint>
#include <vector>

namespace Vela
{

// One spark of the ring that flies out of the selected level spot.
struct MapSpark
{
    float mX = 0;
    float mY = 0;
    float mSpeedX = 0;
    float mSpeedY = 0;
    int32_t mLife = 0;
    int32_t mAlpha = 0;
    int32_t mAlive = 0;
};

// The three groups of the ring's sparks; they outlive the screen, which empties them when it
// is made.
constexpr int32_t kMapSparkGroups = 3;
constexpr int32_t kMapSparksPerGroup = 3;
extern std::vector<MapSpark> MapSparkGroups[kMapSparkGroups];

// Where each stage picture stands on a displayed map: the slot, by displayed map and picture
// entry, that takes the rectangle of the entry "map<k + 1>".
extern const int32_t MapPicturePlacement[5][5];

// The stage map: one of five maps at a time, its fifty level spots at the marker points of
// the map files, the map selectors, the stage pictures with clouds over the stages not yet
// reached, and the title of the chosen level. Start (or Enter) plays the selected level.
class CMenuMap : public CBaseMenu
{
public:
    static constexpr int32_t kStartButton = 100;
    static constexpr int32_t kBackButton = 101;
    static constexpr int32_t kMaps = 5;
    static constexpr int32_t kSpots = 50;
    static constexpr int32_t kTitleSize = 32;
    static constexpr int32_t kSelectorX = 244;
    static constexpr int32_t kSelectorY = 105;
    static constexpr int32_t kSelectorStep = 15;

    struct SpotPosition
    {
        float mX = 0;
        float mY = 0;
    };

    ButtonWidget* mStart = nullptr; // owned
    ButtonWidget* mBack = nullptr;  // owned
    MemoryImage* mSmallSpots = nullptr;
    Rect mSmallCells[4];
    MemoryImage* mBigSpots = nullptr;
    Rect mBigCells[4];
    MemoryImage* mSpark = nullptr;
    MemoryImage* mClouds = nullptr;
    SpotPosition mSpots[kMaps][kSpots];
    // The spots a map's file gave places to.
    int32_t mSpotCount[kMaps] = {};
    MemoryImage* mStagePictures[kMaps] = {};
    int32_t mStagePictureRects[kMaps][4] = {};
    int32_t mPlacedRects[kMaps][4] = {};
    int32_t mSelectorRects[kMaps][4] = {};
    MemoryImage* mMapPicture = nullptr;
    int32_t mMapPictureRect[4] = {};
    int32_t mStartRect[4] = {};
    int32_t mBackRect[4] = {};
    int32_t mTitleRect[4] = {};
    char mTitle[kTitleSize] = {};
    const char* mStageText = nullptr;
    const char* mLevelName = nullptr;
    CLevelData mLevels[kMaps];
    // Whether every map file was read.
    bool mMapsRead = false;
    int32_t mReachable = 0;
    int32_t mHoveredSpot = -1;
    int32_t mSelectedSpot = 0;
    // The profile's place when the screen opened.
    int32_t mCurrentSpot = 0;
    int32_t mHoveredSelector = -1;
    int32_t mHighestMap = 0;
    int32_t mDisplayedMap = 0;
    int32_t mOpeningMap = 0;
    // -1 returns to the main menu, anything else to the in-game menu with that value.
    int32_t mReturnTo;
    float mRingAngle = 0;
    uint8_t mStartPending = 0;

    CMenuMap(GameApp* app, int32_t direction, const char* layout, int32_t returnTo);
    ~CMenuMap() override;

    void SelectMap(bool initial);
    void SetSelectedTitle();
    void SetHoverTitle();
    // Stage k, 1..5, of the displayed map has been reached.
    bool IsStageOpen(int32_t stage) const;
    void RestartSparks();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(char character) override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseDrag(int32_t x, int32_t y) override;
    void MouseUp(int32_t x, int32_t y, int32_t clickCode) override;
    void ButtonDepress(int32_t id) override;

private:
    void ReadMaps();
    void SetTitle(int32_t spot);
    bool SpotContains(int32_t spot, int32_t x, int32_t y) const;
    bool SelectorContains(int32_t selector, int32_t x, int32_t y) const;
    void StartSelected();
};

} // namespace Vela
