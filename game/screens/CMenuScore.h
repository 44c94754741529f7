#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>

namespace Vela
{

// The ten places of one mode's high scores: place, name and score. Arrows step through the
// modes and "clear" asks to empty the list shown. One row is highlighted, the place just
// reached, or else every row of the current player.
class CMenuScore : public CBaseMenu
{
public:
    enum ButtonId
    {
        kBack = 1,
        kPrevious = 2,
        kNext = 3,
        kClear = 4,
    };
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kStringSize = 32;
    // The row value that highlights no given row.
    static constexpr int32_t kNoRow = 100;

    ButtonWidget* mBack = nullptr;     // owned
    ButtonWidget* mClear = nullptr;    // owned
    ButtonWidget* mPrevious = nullptr; // owned
    ButtonWidget* mNext = nullptr;     // owned
    int32_t mBackRect[4] = {};
    int32_t mPreviousRect[4] = {};
    int32_t mNextRect[4] = {};
    int32_t mClearRect[4] = {};
    int32_t mMode = 0;
    int32_t mNumberRect[4] = {};
    int32_t mNameRect[4] = {};
    int32_t mScoreRect[4] = {};
    // Shown in an empty place.
    const char* mNoName = nullptr;
    const char* mModeTitle = nullptr;
    int32_t mModeTitleRect[4] = {};
    char mScores[kRows + 1][kStringSize] = {};
    char mNames[kRows + 1][kStringSize] = {};
    // -1: the current player's rows.
    int32_t mHighlightRow = -1;

    CMenuScore(GameApp* app, int32_t direction, const char* layout, int32_t mode,
               int32_t highlightRow);
    ~CMenuScore() override;

    // Fills the rows from the mode's list.
    void RefreshTable(int32_t mode);
    // Whether row i is drawn highlighted.
    bool IsHighlighted(int32_t row) const;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
