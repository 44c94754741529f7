#pragma once

// Device contexts over a surface's locked pixels.

#include "platform/Types.h"

#include <cstdint>

struct SurfaceDCDesc
{
    void* bits;
    int32_t width, height, pitch, bitsPerPixel;
    uint32_t redMask, greenMask, blueMask;
};

// A context that draws text into the pixels described, which must stay valid until
// DeleteSurfaceDC. Null for a layout it cannot draw into (16- and 32-bit RGB only).
HDC CreateSurfaceDC(const SurfaceDCDesc& desc);
void DeleteSurfaceDC(HDC dc);
