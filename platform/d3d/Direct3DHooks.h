#pragma once

#include "platform/d3d/Direct3DTypes.h"

#include <functional>
#include <vector>

namespace Platform
{

// The calls of the 3D interfaces a test can make fail.
enum class Direct3DCall
{
    QueryInterface, // the display object asked for the 3D object
    CreateDevice,
    GetCaps,
    EnumTextureFormats,
    SetViewport,
    Clear,
    SetRenderTarget,
    BeginScene,
    EndScene,
    SetRenderState,
    SetTextureStageState,
    SetTexture,
    DrawPrimitive
};

// What the software 3D device reports and which of its calls fail. The defaults describe the
// device as it is.
struct Direct3DHooks
{
    DWORD minTextureWidth = 1;
    DWORD minTextureHeight = 1;
    DWORD maxTextureWidth = 2048;
    DWORD maxTextureHeight = 2048;
    // 0: any aspect ratio.
    DWORD maxTextureAspectRatio = 0;
    // Palettized textures with an alpha per entry.
    bool alphaPalette = true;
    // The texture formats offered, in order; empty takes the device's own four.
    std::vector<DDPIXELFORMAT> textureFormats;
    // Asked before each call runs; a failure code is returned in its place.
    std::function<HRESULT(Direct3DCall)> callResult;
};

void SetDirect3DHooks(const Direct3DHooks& hooks);
Direct3DHooks GetDirect3DHooks();
void ResetDirect3DHooks();

// The result the hooks choose for a call, D3D_OK when none.
HRESULT HookedDirect3DResult(Direct3DCall call);

} // namespace Platform
