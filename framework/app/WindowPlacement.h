#pragma once

#include "platform/Types.h"

namespace Vela
{

// Where the windowed main window of the given outer size goes on the work
// area: centred across and at 38.2 % of the free height for a preferred x of
// -1, else at the preferred position pulled back to stay 4 pixels inside
// (left and top first, for a window larger than the area).
POINT PlaceMainWindow(const RECT& workArea, int32_t outerWidth, int32_t outerHeight,
                      int32_t preferredX, int32_t preferredY);

} // namespace Vela
