#pragma once

#include "platform/Types.h"

#include <mutex>

namespace Platform
{

class DirectDrawSurfaceObject;

// What a display object shares with its surfaces: its primary surface and its window.
struct DisplayState
{
    std::mutex mutex;
    DirectDrawSurfaceObject* primary = nullptr;
    HWND window = nullptr;
    bool exclusive = false;
    bool cooperativeLevelSet = false;
};

} // namespace Platform
