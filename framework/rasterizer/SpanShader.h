#pragma once

#include "framework/rasterizer/FillRecords.h"
#include "framework/rasterizer/TexelFetch.h"

#include <cstdint>

namespace Vela
{

// The feature bits of a fill, as they make up the low five bits of its slot.
enum FillFeature : uint32_t
{
    FillFeature_Bilinear = 1,
    FillFeature_GlobalColor = 2,
    FillFeature_VertexColor = 4,
    FillFeature_TextureAlpha = 8,
    FillFeature_Textured = 16
};

// What one fill does to each covered pixel, for a destination Format (one of
// FillFormats.h) and a set of features. Every decision about features is
// made at compile time; the pixel code only tests the alpha thresholds and
// the texel range.
//
// Untextured shaders draw the vertex colour; a draw colour on them is applied
// to the vertices before the walk (see TriFill). Textured shaders sample the
// nearest texel or the bilinear sample, skip on a low texel alpha (texture
// alpha), modulate by the vertex colour and the draw colour, and write opaque
// from a source alpha of 240, else blend.
template <class Format, uint32_t Features> class SpanShader
{
public:
    using Pixel = typename Format::Pixel;
    static constexpr bool kTexture = (Features & FillFeature_Textured) != 0;
    static constexpr bool kVertexColor = (Features & FillFeature_VertexColor) != 0;
    static constexpr bool kGlobalColor = kTexture && (Features & FillFeature_GlobalColor) != 0;
    static constexpr bool kTextureAlpha = kTexture && (Features & FillFeature_TextureAlpha) != 0;
    static constexpr bool kBilinear = kTexture && (Features & FillFeature_Bilinear) != 0;
    static constexpr bool kModulated = kVertexColor || kGlobalColor;

    SpanShader(const FillTexture* texture, const FillColor* color)
        : mTexels(kTexture ? texture : nullptr)
    {
        if constexpr (kGlobalColor)
        {
            mColor[0] = static_cast<uint32_t>(color->a);
            mColor[1] = static_cast<uint32_t>(color->r);
            mColor[2] = static_cast<uint32_t>(color->g);
            mColor[3] = static_cast<uint32_t>(color->b);
        }
    }

    void operator()(Pixel& d, const SpanAttributes& at) const
    {
        if constexpr (!kTexture)
        {
            // Thresholds on the 16.16 alpha: 8.0 or less draws nothing,
            // above 240.0 is opaque.
            if (at.a <= 0x80000)
                return;
            if (at.a > 0xF00000)
                d = Format::OpaqueVertex(at.r, at.g, at.b);
            else
                d = Format::BlendVertex(d, at.r, at.g, at.b, at.a >> 16);
        }
        else
        {
            uint32_t word;
            uint32_t ta;
            if constexpr (kBilinear)
            {
                const TexelSource::Sample s = mTexels.Bilinear(at.u, at.v);
                word = (s.mAlpha << 24) | s.mColor;
                ta = s.mAlpha;
            }
            else
            {
                word = mTexels.Nearest(at.u, at.v);
                ta = word >> 24;
            }
            if constexpr (!kTextureAlpha && !kModulated)
            {
                // The sample as it is, whatever its alpha.
                d = Format::Opaque(word);
                return;
            }
            if constexpr (kTextureAlpha)
            {
                if (ta <= 8)
                    return;
            }
            uint32_t m = word;
            uint32_t sa = ta;
            if constexpr (kModulated)
            {
                uint32_t f[4];
                Factors(at, f);
                uint32_t r = ((((word >> 16) & 0xFF) * f[1]) >> 8) & 0xFF;
                uint32_t g = ((((word >> 8) & 0xFF) * f[2]) >> 8) & 0xFF;
                uint32_t b = (((word & 0xFF) * f[3]) >> 8) & 0xFF;
                if constexpr (kBilinear)
                {
                    r = ((r * f[0]) >> 8) & 0xFF;
                    g = ((g * f[0]) >> 8) & 0xFF;
                    b = ((b * f[0]) >> 8) & 0xFF;
                }
                m = (r << 16) | (g << 8) | b;
                // Without texture alpha the texture counts as opaque.
                sa = ((kTextureAlpha ? ta : 255u) * f[0]) >> 8;
            }
            if (sa >= 240)
                d = Format::Opaque(m);
            else
                d = Format::template Blend<kBilinear>(d, m, sa);
        }
    }

private:
    TexelSource mTexels;
    uint32_t mColor[4] = {255, 255, 255, 255};

    // Modulation factors a, r, g, b: the vertex colour's integer parts, the
    // draw colour, or with both (colour x vertex channel) >> 24, so the draw
    // colour counts exactly once.
    void Factors(const SpanAttributes& at, uint32_t (&f)[4]) const
    {
        const uint32_t vertex[4] = {at.a, at.r, at.g, at.b};
        for (int c = 0; c < 4; ++c)
        {
            if constexpr (kVertexColor && kGlobalColor)
                f[c] = (mColor[c] * vertex[c]) >> 24;
            else if constexpr (kVertexColor)
                f[c] = vertex[c] >> 16;
            else
                f[c] = mColor[c];
        }
    }
};

} // namespace Vela
