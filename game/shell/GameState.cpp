/*
 * Defines game-wide state, all initially zero or false; the atomic flags can be shared between
 * threads without a lock.
 */
#include "game/shell/GameState.h"

namespace Vela
{

int32_t GameMode = 0;
std::atomic<bool> LoadingThreadDone{false};
std::atomic<bool> GameResourcesLoaded{false};
uint8_t MenuMusicStarted = 0;

} // namespace Vela
