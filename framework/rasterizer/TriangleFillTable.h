#pragma once

#include "framework/rasterizer/FillRecords.h"

#include <cstdint>

namespace Vela
{

// Destination pixel-format codes; any other code is drawn as 0x8888.
enum FillFormatCode : int32_t
{
    // 32-bit 0xAARRGGBB whose alpha takes part in blending.
    FillFormatCode_Argb8888 = 0x8888,
    // 32-bit pixels of a destination treated as opaque.
    FillFormatCode_Rgb888 = 0x888,
    FillFormatCode_Rgb565 = 0x565,
    FillFormatCode_Rgb555 = 0x555
};

constexpr int32_t kTriangleFillSlots = 128;

// The span fills by slot: bit 0 bilinear, 1 global colour, 2 vertex colour,
// 3 texture alpha blend, 4 textured, bits 5-6 the format group (0x8888,
// 0x888, 0x565, 0x555). All null until InitTriangleFillers runs; written
// once, read only afterwards.
extern TriangleFillFn TriangleFillTable[kTriangleFillSlots];

// Stores every slot. The game application calls it once before drawing.
void InitTriangleFillers();

// The format group of a pixel-format code, as it is added to a slot (0, 32, 64, 96).
int32_t TriangleFillGroup(int32_t formatCode);

// Calls the slot of these features and format; an unfilled slot draws nothing.
void FillTriangle(bool textured, bool textureAlpha, bool vertexColor, bool globalColor,
                  const FillVertex* vertices, void* destBits, int32_t destPitch,
                  const FillTexture* texture, const FillColor* color, int32_t formatCode,
                  bool bilinear);

} // namespace Vela
