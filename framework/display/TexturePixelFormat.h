#pragma once

#include "platform/ddraw/DirectDrawTypes.h"

#include <cstdint>

namespace Vela
{

// Texture pixel formats of the 3D renderer, one bit each; 0 is no valid texture.
enum TexturePixelFormat : uint32_t
{
    PixelFormat_Unknown = 0,
    PixelFormat_A8R8G8B8 = 1,
    PixelFormat_A4R4G4B4 = 2,
    PixelFormat_R5G6B5 = 4,
    PixelFormat_Palette8 = 8
};

// The surface description of a format: size 32, the format's flags, bit count and masks.
DDPIXELFORMAT MakeTexturePixelFormat(uint32_t format);
// The format whose flags, bit count and masks match exactly, else PixelFormat_Unknown;
// a palettized format needs only its flags and 8 bits.
uint32_t ClassifyTexturePixelFormat(const DDPIXELFORMAT& format);
// "A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8", or "Unknown".
const char* TexturePixelFormatName(uint32_t format);
// Bytes per texel: 4, 2, 2, 1 (0 for no format).
int32_t TexturePixelFormatBytes(uint32_t format);
// A texture format enumeration's callback: adds the format's class to the
// set of formats (a uint32_t) that context points to.
HRESULT CollectTexturePixelFormat(LPDDPIXELFORMAT format, LPVOID context);

} // namespace Vela
