/*
 * Builds a mode whose masks depend on depth: only 16 bits replaces the 8-8-8 defaults. The refresh
 * rate stays 0 for the caller.
 */
#include "platform/desktop/DisplayMode.h"

namespace Platform
{

DisplayMode DisplayMode::WithDepth(int32_t width, int32_t height, int32_t bitsPerPixel, bool rgb555)
{
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bitsPerPixel;
    if (bitsPerPixel == 16)
    {
        mode.redMask = rgb555 ? 0x7C00 : 0xF800;
        mode.greenMask = rgb555 ? 0x3E0 : 0x7E0;
        mode.blueMask = 0x1F;
    }
    return mode;
}

} // namespace Platform
