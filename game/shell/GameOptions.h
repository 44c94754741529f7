#pragma once

#include <cstdint>

namespace Vela
{

// The options in force, copied from the current profile at start-up (1 until then):
// full screen, the game's own mouse cursor, hardware acceleration. New profiles take
// them over.
extern uint8_t OptionFullScreen;
extern uint8_t OptionCustomCursor;
extern uint8_t Option3D;

} // namespace Vela
