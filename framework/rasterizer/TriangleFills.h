#pragma once

#include "framework/rasterizer/FillFormats.h"
#include "framework/rasterizer/FillRecords.h"
#include "framework/rasterizer/SpanShader.h"

#include <cstdint>

namespace Vela
{

// The span fill of one destination format and feature set: the shared
// triangle walk over that pixel policy. Untextured fills read only the
// vertex-colour bit and the global-colour bit; with a global colour they
// scale copies of the vertex colours by it before the walk (the caller's
// records stay as they are).
template <class Format, uint32_t Features>
void TriFill(const FillVertex* vertices, void* dest, int32_t pitch, const FillTexture* texture,
             const FillColor* color)
{
    constexpr bool kTextured = (Features & FillFeature_Textured) != 0;
    if constexpr (!kTextured && (Features & FillFeature_GlobalColor) != 0)
    {
        FillVertex copies[3] = {vertices[0], vertices[1], vertices[2]};
        const uint32_t scale[4] = {static_cast<uint32_t>(color->a), static_cast<uint32_t>(color->r),
                                   static_cast<uint32_t>(color->g),
                                   static_cast<uint32_t>(color->b)};
        for (FillVertex& copy : copies)
        {
            int32_t* channels[4] = {&copy.a, &copy.r, &copy.g, &copy.b};
            for (int c = 0; c < 4; ++c)
                *channels[c] =
                    static_cast<int32_t>((static_cast<uint32_t>(*channels[c]) * scale[c]) >> 8);
        }
        WalkTriangle(copies, dest, pitch,
                     SpanShader<Format, FillFeature_VertexColor>(texture, color));
    }
    else
    {
        WalkTriangle(vertices, dest, pitch, SpanShader<Format, Features>(texture, color));
    }
}

// The fill of untextured triangles without vertex colour: draws nothing.
void EmptyTriangleFill(const FillVertex* vertices, void* dest, int32_t pitch,
                       const FillTexture* texture, const FillColor* color);

} // namespace Vela
