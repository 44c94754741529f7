#pragma once

#include <cstdint>

namespace Vela
{

// Vertex of the textured-triangle blits, the 3D renderer and the software
// rasterizer. u and v are fractions 0..1 of the texture; colour 0 means
// "use the operation's colour".
struct TriVertex
{
    float x;
    float y;
    float u;
    float v;
    uint32_t color;
};
static_assert(sizeof(TriVertex) == 20, "TriVertex is laid out as five 32-bit words");

} // namespace Vela
