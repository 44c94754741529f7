#pragma once

#include <cstdint>

namespace Vela
{

// The texels of a rotated blit's source: its pixels, or its palette through
// the colour indices.
struct DirectTexels
{
    const uint32_t* mBits;
    uint32_t operator()(int64_t i) const { return mBits[i]; }
};

struct PaletteTexels
{
    const uint32_t* mTable;
    const uint8_t* mIndices;
    uint32_t operator()(int64_t i) const { return mTable[mIndices[i]]; }
};

// The coverage of the four texels around a 16.16 position, before their
// alphas: products of the fractions, which are made odd (1..65535) so that
// they fit in 32 bits.
struct RotatedCoverage
{
    uint32_t m00, m10, m01, m11;

    static RotatedCoverage At(int32_t u, int32_t v)
    {
        const uint32_t fx = (static_cast<uint32_t>(u) & 0xfffe) + 1;
        const uint32_t fy = (static_cast<uint32_t>(v) & 0xfffe) + 1;
        const uint32_t gx = 0x10000 - fx;
        const uint32_t gy = 0x10000 - fy;
        return {(gx * gy) >> 16, (fx * gy) >> 16, (gx * fy) >> 16, (fx * fy) >> 16};
    }
};

// The four texels around a 16.16 position, each weighted by its coverage and
// its alpha (and, for coloured normal draws, the colour's alpha). The sums
// keep each channel at its place in the texel: red in the high half of
// mRedBlue, blue in the low half, green in mGreen.
struct RotatedFootprint
{
    uint32_t mRedBlue;
    uint32_t mGreen;
    uint32_t mWeight;
    bool mEmpty;

    uint32_t Red() const { return mRedBlue & 0xffff0000; }
    uint32_t Blue() const { return mRedBlue & 0xffff; }

    template <bool ColorAlpha>
    static RotatedFootprint Of(const RotatedCoverage& c, uint32_t p00, uint32_t p10, uint32_t p01,
                               uint32_t p11, uint32_t colorAlpha)
    {
        uint32_t w00 = (c.m00 * (p00 >> 24)) >> 16;
        uint32_t w10 = (c.m10 * (p10 >> 24)) >> 16;
        uint32_t w01 = (c.m01 * (p01 >> 24)) >> 16;
        uint32_t w11 = (c.m11 * (p11 >> 24)) >> 16;
        if constexpr (ColorAlpha)
        {
            w00 = (w00 * colorAlpha) >> 8;
            w10 = (w10 * colorAlpha) >> 8;
            w01 = (w01 * colorAlpha) >> 8;
            w11 = (w11 * colorAlpha) >> 8;
        }
        // The weights add up to 255 at most: red and blue share a product.
        return {w00 * (p00 & 0xff00ff) + w10 * (p10 & 0xff00ff) + w01 * (p01 & 0xff00ff) +
                    w11 * (p11 & 0xff00ff),
                w00 * (p00 & 0xff00) + w10 * (p10 & 0xff00) + w01 * (p01 & 0xff00) +
                    w11 * (p11 & 0xff00),
                w00 + w10 + w01 + w11, (w00 | w10 | w01 | w11) == 0};
    }

    template <class Texels, bool ColorAlpha>
    static RotatedFootprint At(const Texels& texels, int64_t base, int64_t stride, int32_t u,
                               int32_t v, uint32_t colorAlpha)
    {
        const int64_t at = base + int64_t{v >> 16} * stride + (u >> 16);
        return Of<ColorAlpha>(RotatedCoverage::At(u, v), texels(at), texels(at + 1),
                              texels(at + stride), texels(at + stride + 1), colorAlpha);
    }
};

// Hands visit(k, footprint) the footprint of every pixel k of a span. A
// span that moves one whole texel per pixel (a float-position blit) keeps
// its fractions, so its coverage is worked out once and each texel is read
// once per row.
template <class Texels, bool ColorAlpha, class Visit>
inline void ForEachFootprint(const Texels& texels, int64_t base, int64_t stride, int32_t u,
                             int32_t v, int32_t count, int32_t du, int32_t dv, uint32_t colorAlpha,
                             Visit visit)
{
    if (du == 0x10000 && dv == 0)
    {
        const RotatedCoverage coverage = RotatedCoverage::At(u, v);
        int64_t at = base + int64_t{v >> 16} * stride + (u >> 16);
        uint32_t p00 = texels(at);
        uint32_t p01 = texels(at + stride);
        for (int32_t k = 0; k < count; ++k, ++at)
        {
            const uint32_t p10 = texels(at + 1);
            const uint32_t p11 = texels(at + stride + 1);
            visit(k, RotatedFootprint::Of<ColorAlpha>(coverage, p00, p10, p01, p11, colorAlpha));
            p00 = p10;
            p01 = p11;
        }
        return;
    }
    for (int32_t k = 0; k < count; ++k, u += du, v += dv)
        visit(k, RotatedFootprint::At<Texels, ColorAlpha>(texels, base, stride, u, v, colorAlpha));
}

} // namespace Vela
