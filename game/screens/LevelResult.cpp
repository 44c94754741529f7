#include "game/screens/LevelResult.h"

namespace Vela
{

LevelResult LastLevelResult;

} // namespace Vela
