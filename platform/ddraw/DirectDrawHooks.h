#pragma once

#include "platform/ddraw/DirectDrawTypes.h"

#include <functional>

namespace Platform
{

// Failures and facts of the display interface that tests choose. DD_OK means "works".
struct DirectDrawHooks
{
    HRESULT createResult = DD_OK;
    bool createExMissing = false; // the module exports no DirectDrawCreateEx
    HRESULT exclusiveLevelResult = DD_OK;
    HRESULT displayModeResult = DD_OK;
    HRESULT paletteResult = DD_OK;
    // Asked before each surface is made; a failure code is returned in its place.
    std::function<HRESULT(const DDSURFACEDESC2&)> surfaceResult;
    HRESULT videoMemoryResult = DD_OK;
    DWORD videoMemoryTotal = 256u << 20;
    DWORD videoMemoryFree = 192u << 20;
};

void SetDirectDrawHooks(const DirectDrawHooks& hooks);
DirectDrawHooks GetDirectDrawHooks();
void ResetDirectDrawHooks();

} // namespace Platform
