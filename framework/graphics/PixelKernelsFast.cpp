#include "framework/graphics/PixelKernels.h"

#include "framework/graphics/PixelMath.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vela
{

#if defined(__SSE2__)

namespace
{

// Four pixels per register. Channels are worked on in 16-bit lanes split as
// "rb" (blue in the low half of each pixel, red in the high half) and "g"
// (green in the low half), so one multiply covers four pixels.

inline __m128i Load(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i Splat(uint32_t value)
{
    return _mm_set1_epi32(static_cast<int32_t>(value));
}

inline __m128i RedBlue(__m128i p)
{
    return _mm_and_si128(p, Splat(0x00ff00ff));
}

inline __m128i Green(__m128i p)
{
    return _mm_and_si128(_mm_srli_epi32(p, 8), Splat(0xff));
}

inline __m128i Alpha(__m128i p)
{
    return _mm_srli_epi32(p, 24);
}

// A 32-bit lane value below 2^16 copied into both 16-bit halves.
inline __m128i BothHalves(__m128i value)
{
    return _mm_or_si128(value, _mm_slli_epi32(value, 16));
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

inline bool AllSet(__m128i mask)
{
    return _mm_movemask_epi8(mask) == 0xffff;
}

// floor(x / 255) for 0 <= x <= 65025 in 32-bit lanes.
inline __m128i DivideBy255(__m128i x)
{
    return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x, Splat(1)), _mm_srli_epi32(x, 8)), 8);
}

// floor(n / d) for 0 <= n <= 65025, d >= 1 and a quotient below 256: exact in
// single precision, since a fractional quotient lies at least 1/d from the
// next integer.
inline __m128i DivideSmall(__m128i n, __m128i d)
{
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(d)));
}

// Source products P = S x w, for a source that stays the same across calls.
struct SourceProducts
{
    __m128i redBlue;
    __m128i green;
};

inline SourceProducts Products(__m128i s, __m128i w2)
{
    return {_mm_mullo_epi16(RedBlue(s), w2), _mm_mullo_epi16(Green(s), w2)};
}

// With Q = D x (256 - w): red and green (P + Q) >> 8, blue (P >> 8) + (Q >> 8).
// w2 holds each pixel's weight 0..256 in both halves. Alpha comes out 0.
inline __m128i Mix(const SourceProducts& p, __m128i d, __m128i w2)
{
    const __m128i iw2 = _mm_sub_epi16(_mm_set1_epi16(256), w2);
    const __m128i qRedBlue = _mm_mullo_epi16(RedBlue(d), iw2);
    const __m128i qGreen = _mm_mullo_epi16(Green(d), iw2);
    // Dropping the low byte of the blue products first truncates each alone.
    const __m128i keep = Splat(0xffffff00);
    const __m128i redBlue = _mm_srli_epi16(
        _mm_add_epi16(_mm_and_si128(p.redBlue, keep), _mm_and_si128(qRedBlue, keep)), 8);
    const __m128i green = _mm_and_si128(_mm_add_epi16(p.green, qGreen), Splat(0xff00));
    return _mm_or_si128(redBlue, green);
}

// The new alpha A and the weight w of the blend-over rule for source weights
// u (sa, or the colour-scaled alpha) that are not 0.
inline void BlendOverWeights(__m128i u, __m128i da, __m128i& a, __m128i& w)
{
    const __m128i zero = _mm_setzero_si128();
    if (AllSet(_mm_cmpeq_epi32(da, Splat(255))))
    {
        a = Splat(255);
        w = u;
        return;
    }
    if (AllSet(_mm_cmpeq_epi32(da, zero)))
    {
        a = u;
        w = Select(_mm_cmpeq_epi32(u, zero), zero, Splat(255));
        return;
    }
    a = _mm_add_epi32(da, DivideBy255(_mm_mullo_epi16(_mm_sub_epi32(Splat(255), da), u)));
    // Lanes with u = 0 are replaced by the caller; keep their divisor non-zero.
    const __m128i safeA = _mm_or_si128(a, _mm_and_si128(_mm_cmpeq_epi32(a, zero), Splat(1)));
    w = DivideSmall(_mm_mullo_epi16(u, Splat(255)), safeA);
}

inline __m128i BlendOver4(__m128i s, __m128i d)
{
    const __m128i sa = Alpha(s);
    __m128i a, w;
    BlendOverWeights(sa, Alpha(d), a, w);
    const __m128i w2 = BothHalves(w);
    const __m128i blended = _mm_or_si128(Mix(Products(s, w2), d, w2), _mm_slli_epi32(a, 24));
    return Select(_mm_cmpeq_epi32(sa, _mm_setzero_si128()), d, blended);
}

void BlendOverRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        if (AllSet(_mm_cmpeq_epi32(Alpha(s), _mm_setzero_si128())))
            continue;
        Store(dest + i, BlendOver4(s, Load(dest + i)));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOver(src[i], dest[i]);
}

// Carry out of lo + t in unsigned 16-bit lanes, as 1 or 0.
inline __m128i Carry16(__m128i lo, __m128i t)
{
    const __m128i noCarry = _mm_cmpeq_epi16(_mm_adds_epu16(lo, t), _mm_add_epi16(lo, t));
    return _mm_add_epi16(noCarry, _mm_set1_epi16(1));
}

void BlendOverColoredRow(uint32_t* dest, const uint32_t* src, int32_t count,
                         const KernelColor& color)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ca = Splat(static_cast<uint32_t>(color.mAlpha));
    const __m128i cRedBlue =
        Splat(static_cast<uint32_t>(color.mRed) << 16 | static_cast<uint32_t>(color.mBlue));
    const __m128i cGreen = Splat(static_cast<uint32_t>(color.mGreen));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i u = DivideBy255(_mm_mullo_epi16(ca, Alpha(s)));
        const __m128i skip = _mm_cmpeq_epi32(u, zero);
        if (AllSet(skip))
            continue;
        const __m128i d = Load(dest + i);
        __m128i a, w;
        BlendOverWeights(u, Alpha(d), a, w);
        const __m128i w2 = BothHalves(w);
        const __m128i iw2 = _mm_sub_epi16(_mm_set1_epi16(256), w2);
        // Red and blue: S x w x c split into high and low 16 bits, Q = D x (256 - w).
        const __m128i swRedBlue = _mm_mullo_epi16(RedBlue(s), w2);
        const __m128i hiRedBlue = _mm_mulhi_epu16(swRedBlue, cRedBlue);
        const __m128i loRedBlue = _mm_mullo_epi16(swRedBlue, cRedBlue);
        const __m128i qRedBlue = _mm_mullo_epi16(RedBlue(d), iw2);
        // Blue ((S w c) >> 16) + (Q >> 8); red (S w c + (Q << 8)) >> 16 carries
        // out of the low half.
        const __m128i redCarry =
            _mm_and_si128(Carry16(loRedBlue, _mm_slli_epi16(qRedBlue, 8)), Splat(0xffff0000));
        const __m128i redBlue =
            _mm_add_epi16(_mm_add_epi16(hiRedBlue, _mm_srli_epi16(qRedBlue, 8)), redCarry);
        // Green (((S w c) >> 8) + Q) >> 8.
        const __m128i swGreen = _mm_mullo_epi16(Green(s), w2);
        const __m128i swcGreen = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(swGreen, cGreen), 8),
                                              _mm_srli_epi16(_mm_mullo_epi16(swGreen, cGreen), 8));
        const __m128i qGreen = _mm_mullo_epi16(Green(d), iw2);
        const __m128i green = _mm_slli_epi16(_mm_srli_epi16(_mm_add_epi16(swcGreen, qGreen), 8), 8);
        const __m128i blended = _mm_or_si128(
            _mm_or_si128(redBlue, _mm_and_si128(green, Splat(0xff00))), _mm_slli_epi32(a, 24));
        Store(dest + i, Select(skip, d, blended));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOverColored(src[i], dest[i], color);
}

void BlendOntoOpaqueRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
{
    const __m128i opaque = Splat(0xff000000);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i w2 = BothHalves(Alpha(s));
        Store(dest + i, _mm_or_si128(Mix(Products(s, w2), Load(dest + i), w2), opaque));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOntoOpaque(src[i], dest[i]);
}

// Additive writes: t[D + add] with t[i] = min(i, 255) is a saturating byte
// add, and an add of 0 in the alpha byte keeps the destination alpha.

void AddWhiteRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor& color)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(dest + i,
              _mm_adds_epu8(Load(dest + i), _mm_and_si128(Load(src + i), Splat(0x00ffffff))));
    for (; i < count; ++i)
        dest[i] = PixelMath::AddWhite(src[i], dest[i], color.mSaturation);
}

// (S x k) >> 8 per channel for per-lane weights k.
inline __m128i ScaleChannels(__m128i s, __m128i kRedBlue, __m128i kGreen)
{
    const __m128i redBlue = _mm_srli_epi16(_mm_mullo_epi16(RedBlue(s), kRedBlue), 8);
    const __m128i green = _mm_and_si128(_mm_mullo_epi16(Green(s), kGreen), Splat(0xff00));
    return _mm_or_si128(redBlue, green);
}

void AddWhiteAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor& color)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i sa2 = BothHalves(Alpha(s));
        Store(dest + i, _mm_adds_epu8(Load(dest + i), ScaleChannels(s, sa2, sa2)));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::AddWhiteAlpha(src[i], dest[i], color.mSaturation);
}

inline __m128i AddRedBlue(const KernelColor& color)
{
    return Splat(static_cast<uint32_t>(color.mAddRed) << 16 |
                 static_cast<uint32_t>(color.mAddBlue));
}

void AddColoredRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor& color)
{
    const __m128i kRedBlue = AddRedBlue(color);
    const __m128i kGreen = Splat(static_cast<uint32_t>(color.mAddGreen));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(dest + i,
              _mm_adds_epu8(Load(dest + i), ScaleChannels(Load(src + i), kRedBlue, kGreen)));
    for (; i < count; ++i)
        dest[i] = PixelMath::AddColored(src[i], dest[i], color);
}

void AddColoredAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                        const KernelColor& color)
{
    const __m128i kRedBlue = AddRedBlue(color);
    const __m128i kGreen = Splat(static_cast<uint32_t>(color.mAddGreen));
    const __m128i blueLanes = Splat(0x0000ffff);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i sa2 = BothHalves(Alpha(s));
        // Red and green (S k sa) >> 16; blue (sa ((S k) >> 8)) >> 8.
        const __m128i skRedBlue = _mm_mullo_epi16(RedBlue(s), kRedBlue);
        const __m128i red = _mm_mulhi_epu16(skRedBlue, sa2);
        const __m128i blue = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(skRedBlue, 8), sa2), 8);
        const __m128i green =
            _mm_slli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(Green(s), kGreen), sa2), 8);
        const __m128i add = _mm_or_si128(Select(blueLanes, blue, red), green);
        Store(dest + i, _mm_adds_epu8(Load(dest + i), add));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::AddColoredAlpha(src[i], dest[i], color);
}

void FillBlendRow(uint32_t* dest, int32_t count, uint32_t color)
{
    const __m128i s = Splat(color);
    const __m128i opaque = Splat(0xff000000);
    // Over an opaque destination the weight is the colour's alpha and the
    // pixel stays opaque; the colour's products are the same for every pixel.
    const __m128i sa2 = BothHalves(Alpha(s));
    const SourceProducts products = Products(s, sa2);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i d = Load(dest + i);
        if (AllSet(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)))
            Store(dest + i, _mm_or_si128(Mix(products, d, sa2), opaque));
        else
            Store(dest + i, BlendOver4(s, d));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOver(color, dest[i]);
}

} // namespace

const PixelKernelTable& FastPixelKernels()
{
    static const PixelKernelTable table = {{BlendOverRow, BlendOverColoredRow, BlendOntoOpaqueRow,
                                            AddWhiteRow, AddWhiteAlphaRow, AddColoredRow,
                                            AddColoredAlphaRow},
                                           FillBlendRow};
    return table;
}

#else

const PixelKernelTable& FastPixelKernels()
{
    return ScalarPixelKernels();
}

#endif

} // namespace Vela
