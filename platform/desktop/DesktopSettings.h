#pragma once

#include "platform/Types.h"

namespace Platform
{

// The facts of the machine's display that the program branches on. Tests set them; zero or
// negative values mean "what the real display says".
struct DesktopSettings
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;    // 16, 24 or 32
    bool rgb555 = false;          // the 16-bit layout 0x7C00 / 0x3E0 / 0x1F instead of 565
    RECT workArea = {0, 0, 0, 0}; // empty: the display's usable area
    int32_t refreshRate = -1;
    bool refreshRateFails = false;
    int32_t modeBitsOverride = 0; // a display mode switch really ends at this depth
    int32_t extraPitchBytes = 0;  // every surface row is this much wider than its pixels
};

void SetDesktopSettings(const DesktopSettings& settings);
DesktopSettings GetDesktopSettings();
void ResetDesktopSettings();

} // namespace Platform
