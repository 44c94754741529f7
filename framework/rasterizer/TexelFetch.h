#pragma once

#include "framework/rasterizer/FillRecords.h"

#include <cstdint>

namespace Vela
{

// A 16.16 value rounded down to a whole number, still in 16.16.
inline int32_t BilinearFloor(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF0000u);
}

// The texture of one fill, read once on entry. Indexes wrap as unsigned
// 32-bit values and every index at or beyond the count reads as 0, so no
// position reads outside the texels.
class TexelSource
{
public:
    explicit TexelSource(const FillTexture* texture)
        : mTexels(texture ? texture->mTexels : nullptr),
          mWidth(texture ? static_cast<uint32_t>(texture->mWidth) : 0),
          mCount(texture && texture->mTexels ? static_cast<uint32_t>(texture->mCount) : 0)
    {
    }

    uint32_t At(uint32_t index) const { return index < mCount ? mTexels[index] : 0; }

    // The texel under (u, v): integer parts taken modulo 65536, nothing clamps.
    uint32_t Nearest(uint32_t u, uint32_t v) const { return At((v >> 16) * mWidth + (u >> 16)); }

    // The four texels around (u - 0.5, v - 0.5), weighted by coverage and by
    // their alphas: the colour comes out premultiplied, as 0x00RRGGBB, with
    // its alpha beside it.
    struct Sample
    {
        uint32_t mColor;
        uint32_t mAlpha;
    };
    Sample Bilinear(uint32_t u, uint32_t v) const
    {
        const int32_t us = static_cast<int32_t>(u - 0x8000u);
        const int32_t vs = static_cast<int32_t>(v - 0x8000u);
        const int32_t bu = BilinearFloor(us);
        const int32_t bv = BilinearFloor(vs);
        const uint32_t index =
            static_cast<uint32_t>(bv >> 16) * mWidth + static_cast<uint32_t>(bu >> 16);
        const uint32_t t00 = At(index);
        const uint32_t t10 = At(index + 1);
        const uint32_t t01 = At(index + mWidth);
        const uint32_t t11 = At(index + mWidth + 1);
        // Odd fractions 1..65535: no weight reaches 65536.
        const uint32_t fx = (static_cast<uint32_t>(us - bu) & 0xFFFE) + 1;
        const uint32_t fy = (static_cast<uint32_t>(vs - bv) & 0xFFFE) + 1;
        const uint32_t gx = 65536 - fx;
        const uint32_t gy = 65536 - fy;
        const uint32_t a00 = ((((gx * gy) >> 16)) * (t00 >> 24)) >> 16;
        const uint32_t a10 = ((((fx * gy) >> 16)) * (t10 >> 24)) >> 16;
        const uint32_t a01 = ((((gx * fy) >> 16)) * (t01 >> 24)) >> 16;
        const uint32_t a11 = ((((fx * fy) >> 16)) * (t11 >> 24)) >> 16;
        // The weights add up to 255 at most, so red and blue share a product
        // without carrying into each other.
        const uint32_t redBlue = (t00 & 0xFF00FF) * a00 + (t10 & 0xFF00FF) * a10 +
                                 (t01 & 0xFF00FF) * a01 + (t11 & 0xFF00FF) * a11;
        const uint32_t green = (t00 & 0xFF00) * a00 + (t10 & 0xFF00) * a10 + (t01 & 0xFF00) * a01 +
                               (t11 & 0xFF00) * a11;
        const uint32_t color =
            (((redBlue >> 24) & 0xFF) << 16) | ((green >> 8) & 0xFF00) | ((redBlue >> 8) & 0xFF);
        return {color, (a00 + a10 + a01 + a11) & 0xFF};
    }

private:
    const uint32_t* mTexels;
    uint32_t mWidth;
    uint32_t mCount;
};

} // namespace Vela
