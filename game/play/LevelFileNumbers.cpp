/*
 * Table of level file numbers; for example, [4][0] gives 3.
 */
#include "game/play/LevelFileNumbers.h"

namespace Vela
{

const int32_t LevelFileNumbers[5][5] = {
    {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {3, 1, 4, 5, 2}};

} // namespace Vela
