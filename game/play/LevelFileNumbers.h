#pragma once

#include <cstdint>

namespace Vela
{

// The number T of the level files "level<T>-<n>.lev" of a map (0..4) and stage (1..5),
// at [map][stage - 1]; the last map takes the stages in another order.
extern const int32_t LevelFileNumbers[5][5];

} // namespace Vela
