#pragma once

#include "platform/Types.h"

#include <vector>

namespace Platform
{

struct SurfaceInfo
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t pitch = 0;
    DWORD caps = 0;
    bool primary = false;
    bool locked = false;
};

// What tests may ask of the display: the live surfaces and the screen's picture.
std::vector<SurfaceInfo> LiveSurfaces();
// Every live surface reports itself lost until restored.
void LoseAllSurfaces();
// A region of the screen's picture as 0x00RRGGBB rows.
std::vector<uint32_t> ScreenPixels(const RECT& region);

} // namespace Platform
