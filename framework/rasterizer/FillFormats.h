#pragma once

#include <cstdint>

// How a span fill writes a pixel in each destination format. Colours arrive
// as 32-bit words with red in bits 16-23, green 8-15, blue 0-7; an alpha or
// other byte above them is the format's to keep or drop. sa is the source
// alpha of a blend (0..240). Vertex colours arrive as 16.16 channels.
// Channels are not clamped anywhere: out-of-range values keep the bits their
// masks select.
namespace Vela
{

namespace FillPixel
{

// The integer parts of three 16.16 channels as one colour word.
inline uint32_t IntegerColor(uint32_t r, uint32_t g, uint32_t b)
{
    return (((r >> 16) & 0xFF) << 16) | (((g >> 16) & 0xFF) << 8) | ((b >> 16) & 0xFF);
}

// Each channel of m scaled by sa: (m_c x sa) >> 8, red and blue in one product.
inline uint32_t ScaleStraight(uint32_t m, uint32_t sa)
{
    return ((((m & 0xFF00FF) * sa) >> 8) & 0xFF00FF) | ((((m & 0xFF00) * sa) >> 8) & 0xFF00);
}

} // namespace FillPixel

// 32-bit pixels whose alpha takes part: source over destination with the
// destination's own alpha, divided back by the combined coverage.
struct FillArgb8888
{
    using Pixel = uint32_t;

    static Pixel Opaque(uint32_t word) { return word | 0xFF000000u; }

    // Source terms s_r, s_g, s_b (already scaled by sa).
    static Pixel Mix(Pixel d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa)
    {
        const uint32_t da = d >> 24;
        const uint32_t coverage = 256 - (((256 - da) * (256 - sa)) >> 8);
        // Nothing over nothing.
        if (coverage == 0)
            return d;
        const uint32_t keep = 256 - sa;
        auto channel = [&](uint32_t dc, uint32_t sc)
        { return ((((dc * da) >> 8) * keep + 256 * sc) / coverage) & 0xFF; };
        return ((coverage - 1) << 24) | (channel((d >> 16) & 0xFF, sr) << 16) |
               (channel((d >> 8) & 0xFF, sg) << 8) | channel(d & 0xFF, sb);
    }

    template <bool Premultiplied> static Pixel Blend(Pixel d, uint32_t m, uint32_t sa)
    {
        const uint32_t s = Premultiplied ? m : FillPixel::ScaleStraight(m, sa);
        return Mix(d, (s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF, sa);
    }

    static Pixel OpaqueVertex(uint32_t r, uint32_t g, uint32_t b)
    {
        return 0xFF000000u | FillPixel::IntegerColor(r, g, b);
    }

    // Blue from its integer part, green with 8 and red with 16 fraction bits.
    static Pixel BlendVertex(Pixel d, uint32_t r, uint32_t g, uint32_t b, uint32_t sa)
    {
        return Mix(d, (r * sa) >> 24, ((g >> 8) * sa) >> 16, ((b >> 16) * sa) >> 8, sa);
    }
};

// 32-bit pixels of a destination treated as opaque: a plain weighted sum,
// the top byte written but never read.
struct FillRgb888
{
    using Pixel = uint32_t;

    static Pixel Opaque(uint32_t word) { return word; }

    // ((d_c x (255 - sa)) >> 8) + term_c per channel, then the given top byte.
    static Pixel Mix(Pixel d, uint32_t terms, uint32_t sa, uint32_t top)
    {
        const uint32_t keep = 255 - sa;
        const uint32_t kept =
            ((((d & 0xFF00FF) * keep) >> 8) & 0xFF00FF) | ((((d & 0xFF00) * keep) >> 8) & 0xFF00);
        return ((kept + terms) & 0xFFFFFF) | (top << 24);
    }

    template <bool Premultiplied> static Pixel Blend(Pixel d, uint32_t m, uint32_t sa)
    {
        const uint32_t terms = Premultiplied ? (m & 0xFFFFFF) : FillPixel::ScaleStraight(m, sa);
        return Mix(d, terms, sa, 0xFF);
    }

    static Pixel OpaqueVertex(uint32_t r, uint32_t g, uint32_t b)
    {
        return 0xFF000000u | FillPixel::IntegerColor(r, g, b);
    }

    static Pixel BlendVertex(Pixel d, uint32_t r, uint32_t g, uint32_t b, uint32_t sa)
    {
        return Mix(d, FillPixel::ScaleStraight(FillPixel::IntegerColor(r, g, b), sa), sa, 0);
    }
};

// 16-bit pixels: channels truncated to their top bits, the destination kept
// by (255 - sa) >> 3 thirty-seconds, no alpha and no division.
template <uint32_t RedBlueMask, uint32_t GreenMask, int RedShift, int GreenShift> struct FillRgb16
{
    using Pixel = uint16_t;

    static uint32_t Pack(uint32_t x)
    {
        return ((x >> RedShift) & (RedBlueMask & ~0x1Fu)) | ((x >> GreenShift) & GreenMask) |
               ((x >> 3) & 0x1F);
    }

    static Pixel Opaque(uint32_t word) { return static_cast<Pixel>(Pack(word)); }

    static Pixel Mix(Pixel d, uint32_t packedTerms, uint32_t sa)
    {
        const uint32_t keep = (255 - sa) >> 3;
        const uint32_t kept = ((((d & RedBlueMask) * keep) >> 5) & RedBlueMask) |
                              ((((d & GreenMask) * keep) >> 5) & GreenMask);
        return static_cast<Pixel>(kept + packedTerms);
    }

    template <bool Premultiplied> static Pixel Blend(Pixel d, uint32_t m, uint32_t sa)
    {
        return Mix(d, Pack(Premultiplied ? m : FillPixel::ScaleStraight(m, sa)), sa);
    }

    static Pixel OpaqueVertex(uint32_t r, uint32_t g, uint32_t b)
    {
        return static_cast<Pixel>(Pack(FillPixel::IntegerColor(r, g, b)));
    }

    static Pixel BlendVertex(Pixel d, uint32_t r, uint32_t g, uint32_t b, uint32_t sa)
    {
        return Mix(d, Pack(FillPixel::ScaleStraight(FillPixel::IntegerColor(r, g, b), sa)), sa);
    }
};

using FillRgb565 = FillRgb16<0xF81F, 0x07E0, 8, 5>;
using FillRgb555 = FillRgb16<0x7C1F, 0x03E0, 9, 6>;

} // namespace Vela
