/*
 * Computes the main window's position from plain numbers, without touching any window.
 */
#include "framework/app/WindowPlacement.h"

#include <algorithm>

namespace Vela
{

POINT PlaceMainWindow(const RECT& workArea, int32_t outerWidth, int32_t outerHeight,
                      int32_t preferredX, int32_t preferredY)
{
    constexpr int32_t kMargin = 4;
    POINT position;
    if (preferredX == -1)
    {
        // On a work area of 1920 x 1040 at 0,0 an 800 x 640 window goes to x 560 and y 152 (0.382
        // x 400, cut to a whole number). The preferred y is ignored here.
        position.x = workArea.left + (workArea.right - workArea.left - outerWidth) / 2;
        position.y = workArea.top +
                     static_cast<int32_t>(0.382 * (workArea.bottom - workArea.top - outerHeight));
        return position;
    }
    position.x = std::max(preferredX, workArea.left + kMargin);
    position.y = std::max(preferredY, workArea.top + kMargin);
    // With the same sizes a preferred x of 1500 would end at 2300, so x becomes 1920 - 800 - 4 =
    // 1116.
    if (position.x + outerWidth >= workArea.right - kMargin)
        position.x = workArea.right - outerWidth - kMargin;
    if (position.y + outerHeight >= workArea.bottom - kMargin)
        position.y = workArea.bottom - outerHeight - kMargin;
    // A window larger than the area keeps its title bar on it.
    position.x = std::max(position.x, workArea.left + kMargin);
    position.y = std::max(position.y, workArea.top + kMargin);
    return position;
}

} // namespace Vela
