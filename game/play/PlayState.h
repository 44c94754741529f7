#pragma once

#include "game/play/CBird.h"
#include "game/play/CLevelData.h"
#include "game/play/PlayRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

class CChain;
class CGame;
class MemoryImage;

// The level being played: the play screen, the pointer it saw last and the level-wide
// values that the pieces of play share (and a saved game keeps).

// The one play screen, null when none.
extern CGame* CurrentGame;
// The last pointer position seen by the play screen, held inside the window.
extern uint32_t PlayMouseX;
extern uint32_t PlayMouseY;
extern LevelCounters LevelStats;
// The level file read by the play screen.
extern CLevelData PlayLevel;

// The shown coin's point, -1 when none, and its frame.
extern int32_t GoldPointIndex;
extern int32_t GoldFrame;
// A colour removal waiting for the next list-mode step, -1 when none, and where its
// points pop up.
extern int32_t PendingColorBomb;
extern int32_t PendingColorBombX;
extern int32_t PendingColorBombY;
// The slot and path of the next adventure chain.
extern int32_t ChainSlotCursor;
extern int32_t PathCursor;
// The sway of a drunk bird in flight: direction flag and drift per update.
extern uint8_t AlcoSwayFlag;
extern float AlcoSwayX;
extern float AlcoSwayY;
// Updates since the last random bonus mark on a chain bird.
extern int32_t MarkCounter;
extern int32_t GridMatchCount;
// Two words the level start clears and a saved game keeps.
extern int32_t LevelSpareWords[2];
// The chain whose head is furthest along its path.
extern CChain* MostDangerousChain;
// The greyed copy of the screen shown over the board after an arcade loss.
extern MemoryImage* LossSnapshot;
extern int32_t LossSnapshotAlpha;
extern uint8_t LossSnapshotShown;
// Marks the coin points (toggled by a developer word).
extern uint8_t DebugPointsOverlay;
// How far bonus icons stand off a bird: 6 in the grid, 0 on paths.
extern int32_t BonusIconOffset;
// The continue screen asks the next level start to resume the saved game.
extern uint8_t ContinueRequested;
// The copy of the loaded bird that flies the aim guide.
extern CBird AimGuideBird;
// Per path, the stretches inside tubes.
extern std::vector<std::vector<TubeSpan>> TubeSpans;
// How the levels of this run ended, a line each (the first 100), for the end-to-end summary.
extern std::vector<std::string> LevelEndNotes;

// The play screen's update count, which paces the birds' animations; 0 without one.
int32_t PlayUpdateCount();
// The play screen's slide offset, added to the x of the board and its birds; 0 without one.
int32_t PlaySlideOffset();
// Plays a sound through the application, when there is one.
void PlayGameSound(int32_t soundId);

// Puts every value above, and the gun's and the paths' shares of the level, back as they
// are when the program starts; the loss snapshot is freed.
void ResetPlayState();

} // namespace Vela
