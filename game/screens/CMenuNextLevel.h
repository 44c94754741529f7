#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

struct CPlayerProfile;

// The results of a won level, revealed row by row with a glow, a splash and a sound: the
// level's statistics and score, the mode's overall score, the level's name and tip, and
// whether the best result was beaten. Built once per won level, it stores a new best result
// in the level file and moves the player on to the next level.
class CMenuNextLevel : public CBaseMenu
{
public:
    static constexpr int32_t kButtonId = 0;
    static constexpr int32_t kStepDelay = 30;
    static constexpr int32_t kLastRevealStep = 8;
    static constexpr int32_t kStatRows = 6;
    static constexpr int32_t kValueSize = 17;
    // A row's value is written from this far right of its label's place and below its top.
    static constexpr int32_t kValueOffsetX = 3;
    static constexpr int32_t kValueOffsetY = 4;

    // The rectangles, in order.
    enum Rect
    {
        kTitleRect,
        kLevelScoreRect,
        kFirstRowRect, // the six statistics rows follow
        kOverallRect = kFirstRowRect + kStatRows,
        kTipLabelRect,
        kTipTextRect,
        kLevelNameRect,
        kStageTitleRect,
        kRecordRect,
        kRectCount,
    };
    // The value strings, in order.
    enum Value
    {
        kLevelScoreValue,
        kFirstRowValue, // the six statistics rows follow
        kOverallValue = kFirstRowValue + kStatRows,
        kValueCount,
    };

    ButtonWidget* mButton = nullptr; // owned
    int32_t mButtonRect[4] = {};
    MemoryImage* mTipPicture = nullptr;
    int32_t mTipPictureRect[4] = {};
    int32_t mRects[kRectCount][4] = {};
    const char* mTitle = nullptr;
    const char* mLevelScoreLabel = nullptr;
    // Null for a row the mode does not show.
    const char* mRowLabels[kStatRows] = {};
    const char* mOverallLabel = nullptr;
    const char* mTipLabel = nullptr;
    const char* mTipText = nullptr;
    const char* mLevelName = nullptr;
    const char* mStageText = nullptr;
    const char* mRecordText = nullptr;
    char mStageTitle[32] = {};
    char mRecord[64] = {};
    char mValues[kValueCount][kValueSize] = {};
    int32_t mStepDelay = kStepDelay;
    int32_t mDelayCounter = 0;
    // 0 while sliding in; row r's value shows from step r on; 8 when all are shown.
    int32_t mRevealStep = 0;
    float mGlowWidth = 0;
    float mGlowHeight = 0;
    int32_t mSplashRow = 0;
    uint8_t mStageCompleted = 0;
    uint8_t mMapCompleted = 0;
    uint8_t mGameCompleted = 0;

    CMenuNextLevel(GameApp* app, int32_t direction, const char* layout);
    ~CMenuNextLevel() override;

    // Moves the player past the level just won in the mode, setting the completion flags.
    void AdvanceProgress(CPlayerProfile* profile, int32_t mode);
    // Whether the statistics row numbered r (2..7) is shown in the mode.
    static bool RowInUse(int32_t r, int32_t mode);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(char character) override;
    void ButtonDepress(int32_t id) override;

private:
    void ReadTexts(int32_t mode, const char* levelNameKey, const char* tipKey);
    void StoreRecord(uint32_t previousBest);
    void FillValues(int32_t mode);
    void DrawRow(Graphics* g, int32_t row, int32_t mode);
};

} // namespace Vela
