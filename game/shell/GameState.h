#pragma once

#include <atomic>
#include <cstdint>

namespace Vela
{

// The mode being played or chosen: 0 adventure, 1 arcade, 2 action.
extern int32_t GameMode;

// Set last by the loading thread, once everything it loads is in place; the main thread
// uses what it loaded only after seeing them. The start-up logo screen waits for the
// first, the other screens for the second.
extern std::atomic<bool> LoadingThreadDone;
extern std::atomic<bool> GameResourcesLoaded;

// The menu music has been started once after the start sound.
extern uint8_t MenuMusicStarted;

} // namespace Vela
