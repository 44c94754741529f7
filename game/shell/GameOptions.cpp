/*
 * Defines the three option flags, each 1 until other code overwrites it.
 */
#include "game/shell/GameOptions.h"

namespace Vela
{

uint8_t OptionFullScreen = 1;
uint8_t OptionCustomCursor = 1;
uint8_t Option3D = 1;

} // namespace Vela
