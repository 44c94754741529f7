#pragma once

#include "platform/raster/TriangleWalk.h"

#include <cstdint>

namespace Vela
{

// One vertex as a span fill receives it: every value 16.16 fixed point.
// a, r, g, b (0..255 in the integer part) are set only for fills with vertex
// colour, u and v (texels) only for textured fills. The fills walk their
// triangles with the layer's span walk.
using FillVertex = Platform::SpanVertex;
using Platform::SpanAttributes;
using Platform::WalkTriangle;
namespace FixedPoint = Platform::FixedPoint;

// The texture as a span fill reads it: 0xAARRGGBB texels, rows back to back.
// Every index at or beyond the count (compared unsigned) reads as 0.
struct FillTexture
{
    const uint32_t* mTexels = nullptr;
    int32_t mWidth = 0;
    int32_t mCount = 0;
};

// The draw colour, in the order a, r, g, b (each 0..255).
struct FillColor
{
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;
};

// Draws one triangle (three records, left unchanged) into the destination,
// whose rows are pitch bytes apart.
using TriangleFillFn = void (*)(const FillVertex* vertices, void* dest, int32_t pitch,
                                const FillTexture* texture, const FillColor* color);

} // namespace Vela
