#pragma once

#include "game/screens/CBaseMenu.h"
#include "game/screens/CFallingPetal.h"
#include "game/screens/CLetterRow.h"

#include <cstdint>
#include <vector>

namespace Vela
{

// The celebration after a stage (kind 1), a map (kind 2) or the whole game (kind 3): rows
// of bobbing letters, a hundred falling pieces and a firework burst every half second.
class CMenuStage : public CBaseMenu
{
public:
    static constexpr int32_t kButtonId = 1;
    static constexpr int32_t kPieceCount = 100;
    static constexpr int32_t kBurstInterval = 50;

    enum Kind
    {
        kStageCompleted = 1,
        kMapCompleted = 2,
        kGameCompleted = 3,
    };

    ButtonWidget* mButton = nullptr; // owned
    int32_t mButtonRect[4] = {};
    MemoryImage* mSpark = nullptr;
    std::vector<CFallingPiece> mPieces;
    int32_t mCompleteRect[4] = {};
    int32_t mYouAreNowRect[4] = {};
    const char* mCompleteText = nullptr;
    const char* mYouAreNowText = nullptr;
    const char* mMapText = nullptr;
    const char* mCongratulation = nullptr;
    int32_t mCongratulationRect[4] = {};
    int32_t mKind;
    CLetterRow mRowA;
    CLetterRow mRowB;
    CLetterRow mRowC;
    int32_t mBurstInterval = kBurstInterval;
    int32_t mBurstCountdown = 0;

    CMenuStage(GameApp* app, int32_t direction, const char* layout, int32_t kind);
    ~CMenuStage() override;

    void SpawnBurst();

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(char character) override;
    void ButtonDepress(int32_t id) override;
};

} // namespace Vela
