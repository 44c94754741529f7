/*
 * Defines the values that the pieces of play share and puts them back to their start values in one
 * call. A variable added here needs a line in ResetPlayState as well, or its value survives the
 * reset. The small functions at the end let callers read the play screen or play a sound without
 * checking first that the screen or the application exists.
 */
#include "game/play/PlayState.h"

#include "framework/app/VelaAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "game/play/CGame.h"
#include "game/play/CGun.h"
#include "game/play/PathDirections.h"

namespace Vela
{

CGame* CurrentGame = nullptr;
uint32_t PlayMouseX = 400;
uint32_t PlayMouseY = 300;
LevelCounters LevelStats;
CLevelData PlayLevel;
int32_t GoldPointIndex = -1;
int32_t GoldFrame = 0;
int32_t PendingColorBomb = -1;
int32_t PendingColorBombX = 0;
int32_t PendingColorBombY = 0;
int32_t ChainSlotCursor = 0;
int32_t PathCursor = 0;
uint8_t AlcoSwayFlag = 0;
float AlcoSwayX = 0;
float AlcoSwayY = 0;
int32_t MarkCounter = 0;
int32_t GridMatchCount = 0;
int32_t LevelSpareWords[2] = {};
CChain* MostDangerousChain = nullptr;
MemoryImage* LossSnapshot = nullptr;
int32_t LossSnapshotAlpha = 0;
uint8_t LossSnapshotShown = 0;
uint8_t DebugPointsOverlay = 0;
int32_t BonusIconOffset = 0;
uint8_t ContinueRequested = 0;
CBird AimGuideBird;
std::vector<std::vector<TubeSpan>> TubeSpans;
std::vector<std::string> LevelEndNotes;

// Every value defined above is put back here, with the start value it is defined with.
void ResetPlayState()
{
    // Only the pointer is dropped; the play screen itself is not deleted here.
    CurrentGame = nullptr;
    PlayMouseX = 400;
    PlayMouseY = 300;
    LevelStats = LevelCounters();
    // Replaces the level as a whole, so references into its old paths must not be used after this.
    PlayLevel = CLevelData();
    GoldPointIndex = -1;
    GoldFrame = 0;
    PendingColorBomb = -1;
    PendingColorBombX = PendingColorBombY = 0;
    ChainSlotCursor = PathCursor = 0;
    AlcoSwayFlag = 0;
    AlcoSwayX = AlcoSwayY = 0;
    MarkCounter = GridMatchCount = 0;
    LevelSpareWords[0] = LevelSpareWords[1] = 0;
    MostDangerousChain = nullptr;
    // The one object freed by the reset. Deleting null does nothing, and clearing the pointer at
    // once keeps a second reset from freeing it twice.
    delete LossSnapshot;
    LossSnapshot = nullptr;
    LossSnapshotAlpha = 0;
    LossSnapshotShown = 0;
    DebugPointsOverlay = 0;
    BonusIconOffset = 0;
    ContinueRequested = 0;
    AimGuideBird = CBird();
    TubeSpans.clear();
    LevelEndNotes.clear();

    // The values from here on are defined outside this file, so they are easily missed when the
    // list above is compared with the definitions.
    FieldLeft = FieldRight = 0;
    AimDirX = AimDirY = 0;
    PickHistory = CPickHistory();
    LastPickIndex = NinjaTargetY = 0;
    PathDirectionTable.clear();
}

int32_t PlayUpdateCount()
{
    return CurrentGame ? CurrentGame->mUpdateCount : 0;
}

int32_t PlaySlideOffset()
{
    return CurrentGame ? CurrentGame->mSlideOffset : 0;
}

void PlayGameSound(int32_t soundId)
{
    // Without an application the sound is dropped silently.
    if (gVelaApp)
        gVelaApp->PlaySample(soundId);
}

} // namespace Vela
