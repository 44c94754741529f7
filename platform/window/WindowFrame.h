#pragma once

#include "platform/Types.h"

namespace Platform
{

// The emulated frame around a client area: a 3-pixel dialog frame and a 19-pixel caption.
class WindowFrame
{
public:
    static constexpr int32_t kCaptionHeight = 19;
    static constexpr int32_t kDialogFrame = 3;
    static constexpr int32_t kBorder = 1;

    // Grows a client rectangle to the outer rectangle of a window of the style.
    static void Adjust(RECT& rect, DWORD style, DWORD exStyle);
    // The client rectangle inside an outer rectangle.
    static RECT ClientOf(const RECT& outer, DWORD style, DWORD exStyle);
};

} // namespace Platform
