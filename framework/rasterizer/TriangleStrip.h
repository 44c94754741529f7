#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriVertex.h"

#include <cstdint>

namespace Vela
{

class MemoryImage;

// Draws the strip's triangles (0, 1, 2), (1, 3, 2), (2, 3, 4), ... (every
// one wound as the first) into a raw 32-bit or 16-bit pixel buffer: each is
// clipped to the clip rectangle in floating point, converted to 16.16 and
// filled as a fan by the span fill that the format code and the features
// select. u and v are fractions of the texture's size; without a texture
// the triangles are untextured and only vertex colours draw. The draw mode
// is not used: triangles always blend normally. The clip rectangle must lie
// inside the destination; the caller notes the changed pixels.
void DrawTriangleStrip(const TriVertex* vertices, int32_t count, MemoryImage* texture,
                       const Color& color, int32_t drawMode, const Rect& clip, void* destBits,
                       int32_t destPitch, int32_t formatCode, bool bilinear, bool vertexColor);

} // namespace Vela
