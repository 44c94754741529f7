#pragma once

#include "platform/ddraw/DirectDrawTypes.h"

#include <functional>
#include <string>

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
    // The adapter as GetDeviceIdentifier names it: a software one.
    HRESULT identifierResult = DD_OK;
    std::string adapterDriver = "velasoft3d.drv";
    std::string adapterDescription = "Software rasterizer in memory (no 3D hardware)";
    GUID adapterGuid = {
        0x56454C41, 0x4456, 0x0001, {0x8A, 0x11, 0x00, 0x00, 0x44, 0x49, 0x53, 0x50}};
    // Locks of texture surfaces.
    HRESULT textureLockResult = DD_OK;
};

void SetDirectDrawHooks(const DirectDrawHooks& hooks);
DirectDrawHooks GetDirectDrawHooks();
void ResetDirectDrawHooks();

} // namespace Platform
