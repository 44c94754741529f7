#pragma once

#include "game/screens/CBaseMenu.h"

#include <cstdint>
#include <string>

namespace Vela
{

// Where the mode's run under way stands (stage and level, the level's name, difficulty and
// score), with the choice to continue it, to start anew or to go back.
class CContinueMenu : public CBaseMenu
{
public:
    enum ButtonId
    {
        kBack = 0,
        kContinue = 1,
        kStartNew = 2,
        kButtonCount = 3,
    };
    static constexpr int32_t kStageLineSize = 32;
    static constexpr int32_t kDifficultyLineSize = 48;

    ButtonWidget* mButtons[kButtonCount] = {};
    MemoryImage* mBigButton = nullptr;
    int32_t mBigButtonRect[4] = {};
    int32_t mButtonRects[kButtonCount][4] = {};
    const char* mTitle = nullptr;
    int32_t mTitleRect[4] = {};
    const char* mQuestion = nullptr;
    int32_t mQuestionRect[4] = {};
    char mStageLine[kStageLineSize] = {};
    int32_t mStageRect[4] = {};
    const char* mLevelName = nullptr;
    int32_t mLevelNameRect[4] = {};
    char mDifficultyLine[kDifficultyLineSize] = {};
    int32_t mDifficultyRect[4] = {};
    const char* mScoreLabel = nullptr;
    int32_t mScoreLabelRect[4] = {};
    std::string mScore;
    int32_t mScoreRect[4] = {};
    uint8_t mStartPending = 0;

    CContinueMenu(GameApp* app, int32_t direction, const char* layout);
    ~CContinueMenu() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int32_t id) override;

private:
    void FillLines();
    void ContinueRun();
};

} // namespace Vela
