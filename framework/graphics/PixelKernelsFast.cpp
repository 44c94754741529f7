/*
 * Combines rows of 32-bit pixels four at a time with SSE2: blending over, blending onto opaque
 * pixels, additive drawing and a translucent fill. A row function typically widens the bytes to
 * 16-bit lanes, multiplies and shifts there, and packs the result back to bytes. The up to three
 * pixels left at the end go through the matching PixelMath function, so the vector arithmetic has
 * to round exactly as that does, or the end of a row would look different. Builds without SSE2 get
 * the scalar table.
 */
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

// Pixels are widened to 16-bit lanes, two per register: b g r a b g r a.

inline __m128i Load(const uint32_t* p)
{
    // Unaligned access, since a row may start at any pixel.
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store(uint32_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i BroadcastAlpha16(__m128i pixels16)
{
    // Each shuffle covers just one half of the register, hence two of them; 0xff picks lane 3, the
    // alpha, for all four lanes of a pixel.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels16, 0xff), 0xff);
}

// All-ones in the blue lane of each widened pixel.
inline __m128i BlueLanes16()
{
    return _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    // SSE2 has no blend instruction, so the choice is made with bit masks; each mask lane must be
    // all ones or all zeros.
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Red and green (P + Q) >> 8, blue (P >> 8) + (Q >> 8), for P = S x w, Q = D x (256 - w).
inline __m128i MixChannels16(__m128i s16, __m128i d16, __m128i w16)
{
    // With w from 0 to 256 the sum P + Q is at most 255 x 256 = 65280 and fits an unsigned 16-bit
    // lane. The two roundings differ: S = D = 255 at w = 128 gives 65280 >> 8 = 255 jointly, but
    // 127 + 127 = 254 for blue. The alpha lane is mixed as well, and callers replace it.
    const __m128i p = _mm_mullo_epi16(s16, w16);
    const __m128i q = _mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(256), w16));
    const __m128i joint = _mm_srli_epi16(_mm_add_epi16(p, q), 8);
    const __m128i split = _mm_add_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
    return Select(BlueLanes16(), split, joint);
}

// Spreads four 32-bit weights (0..256) to the four lanes of their widened pixels.
inline void SpreadWeights(__m128i w32, __m128i& low, __m128i& high)
{
    // The signed pack leaves 0..256 unchanged. Weights w0 w1 w2 w3 become w0 w0 w1 w1 w2 w2 w3 w3,
    // then four of w0 and four of w1 in low, w2 and w3 likewise in high.
    const __m128i w16 = _mm_packs_epi32(w32, w32);
    const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
    low = _mm_unpacklo_epi32(pairs, pairs);
    high = _mm_unpackhi_epi32(pairs, pairs);
}

// floor(numerator / denominator) for 0 <= numerator <= 65025 and a quotient
// below 256: exact in single precision, since a fractional quotient lies at
// least 1/255 from the next integer.
inline __m128i DivideSmall(__m128 numerator, __m128 denominator)
{
    return _mm_cvttps_epi32(_mm_div_ps(numerator, denominator));
}

// The blend-over rule on four pixels; lanes with source alpha 0 keep d.
inline __m128i BlendOver4(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i sa = _mm_srli_epi32(s, 24);
    const __m128i da = _mm_srli_epi32(d, 24);
    const __m128 saf = _mm_cvtepi32_ps(sa);
    const __m128 daf = _mm_cvtepi32_ps(da);
    const __m128 f255 = _mm_set1_ps(255.0f);
    // Alpha 128 over alpha 128 gives a = 128 + floor(127 x 128 / 255) = 191 and the weight
    // floor(128 x 255 / 191) = 170. A red of 200 over 100 then becomes (34000 + 8600) >> 8 = 166,
    // a blue 132 + 33 = 165.
    const __m128i a =
        _mm_add_epi32(da, DivideSmall(_mm_mul_ps(_mm_sub_ps(f255, daf), saf), f255));
    // Where both alphas are 0 the weight division is 0 / 0, whose conversion yields no usable
    // number; the mask turns that weight into 0 before it is spread.
    const __m128i transparent = _mm_cmpeq_epi32(sa, zero);
    // Lanes with a = 0 are transparent ones, replaced below.
    const __m128i w = _mm_andnot_si128(
        transparent, DivideSmall(_mm_mul_ps(saf, f255), _mm_cvtepi32_ps(a)));
    __m128i wLow, wHigh;
    SpreadWeights(w, wLow, wHigh);
    const __m128i low = MixChannels16(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), wLow);
    const __m128i high =
        MixChannels16(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), wHigh);
    // The packed top byte holds a mix of the two alphas, not a, so it is cleared before a is put
    // in.
    const __m128i rgb = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00ffffff));
    const __m128i blended = _mm_or_si128(rgb, _mm_slli_epi32(a, 24));
    return Select(transparent, d, blended);
}

void BlendOverRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
{
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i alpha = _mm_srli_epi32(s, 24);
        // Four transparent source pixels leave the destination as it is, so it is neither read nor
        // written.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff)
            continue;
        Store(dest + i, BlendOver4(s, Load(dest + i)));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOver(src[i], dest[i]);
}

// The destination must be opaque. With da = 255 the blend-over rule reduces to a = 255 and w = sa,
// so no division is needed. Source alpha 0 gives D x 256 >> 8 = D and needs no test. Source alpha
// 255 is not an exact copy: 200 over 100 gives (51000 + 100) >> 8 = 199.
void BlendOntoOpaqueRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor&)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xff000000));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i d = Load(dest + i);
        const __m128i sLow = _mm_unpacklo_epi8(s, zero);
        const __m128i sHigh = _mm_unpackhi_epi8(s, zero);
        const __m128i low =
            MixChannels16(sLow, _mm_unpacklo_epi8(d, zero), BroadcastAlpha16(sLow));
        const __m128i high =
            MixChannels16(sHigh, _mm_unpackhi_epi8(d, zero), BroadcastAlpha16(sHigh));
        Store(dest + i, _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOntoOpaque(src[i], dest[i]);
}

inline __m128i RGBMask()
{
    return _mm_set1_epi32(0x00ffffff);
}

void AddWhiteRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor& color)
{
    // t[D + S] with t[i] = min(i, 255) is a saturating byte add.
    int32_t i = 0;
    // Clearing the source alpha makes the add leave the destination's alpha alone.
    for (; i + 4 <= count; i += 4)
        Store(dest + i, _mm_adds_epu8(Load(dest + i), _mm_and_si128(Load(src + i), RGBMask())));
    for (; i < count; ++i)
        dest[i] = PixelMath::AddWhite(src[i], dest[i], color.mSaturation);
}

void AddWhiteAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                      const KernelColor& color)
{
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i sLow = _mm_unpacklo_epi8(s, zero);
        const __m128i sHigh = _mm_unpackhi_epi8(s, zero);
        // The product is at most 255 x 255 = 65025, so the low 16 bits hold it whole. A channel of
        // 200 at alpha 128 adds 25600 >> 8 = 100.
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(sLow, BroadcastAlpha16(sLow)), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(sHigh, BroadcastAlpha16(sHigh)), 8);
        // The alpha lane now holds alpha x alpha >> 8, which must not be added to the
        // destination's alpha.
        const __m128i add = _mm_and_si128(_mm_packus_epi16(low, high), RGBMask());
        Store(dest + i, _mm_adds_epu8(Load(dest + i), add));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::AddWhiteAlpha(src[i], dest[i], color.mSaturation);
}

inline __m128i AddWeights16(const KernelColor& color)
{
    // Lanes are listed from the highest down. The weight 0 in the alpha lanes makes their products
    // 0, so the coloured rows keep the destination's alpha without a mask.
    return _mm_set_epi16(0, static_cast<int16_t>(color.mAddRed),
                         static_cast<int16_t>(color.mAddGreen),
                         static_cast<int16_t>(color.mAddBlue), 0,
                         static_cast<int16_t>(color.mAddRed),
                         static_cast<int16_t>(color.mAddGreen),
                         static_cast<int16_t>(color.mAddBlue));
}

void AddColoredRow(uint32_t* dest, const uint32_t* src, int32_t count, const KernelColor& color)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = AddWeights16(color);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        // A colour of alpha 128 and red 255 has the red weight 128, so a source red of 200 adds
        // 100.
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), k), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), k), 8);
        Store(dest + i, _mm_adds_epu8(Load(dest + i), _mm_packus_epi16(low, high)));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::AddColored(src[i], dest[i], color);
}

// Red and green (S x k x sa) >> 16, blue (sa x ((S x k) >> 8)) >> 8.
inline __m128i AddColoredAlpha16(__m128i s16, __m128i k)
{
    const __m128i sa = BroadcastAlpha16(s16);
    const __m128i sk = _mm_mullo_epi16(s16, k);
    // The high half of the 32-bit product is the shift by 16. Cutting blue twice can lose more: S
    // = 3, k = 100 and sa = 220 give 66000 >> 16 = 1 jointly, but (300 >> 8) x 220 >> 8 = 0 for
    // blue.
    const __m128i joint = _mm_mulhi_epu16(sk, sa);
    const __m128i split = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(sk, 8), sa), 8);
    return Select(BlueLanes16(), split, joint);
}

void AddColoredAlphaRow(uint32_t* dest, const uint32_t* src, int32_t count,
                        const KernelColor& color)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = AddWeights16(color);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = Load(src + i);
        const __m128i low = AddColoredAlpha16(_mm_unpacklo_epi8(s, zero), k);
        const __m128i high = AddColoredAlpha16(_mm_unpackhi_epi8(s, zero), k);
        Store(dest + i, _mm_adds_epu8(Load(dest + i), _mm_packus_epi16(low, high)));
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::AddColoredAlpha(src[i], dest[i], color);
}

void FillBlendRow(uint32_t* dest, int32_t count, uint32_t color)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_set1_epi32(static_cast<int32_t>(color));
    const __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int32_t>(0xff000000));
    // Over an opaque destination the weight is the colour's alpha and stays opaque.
    const __m128i s16 = _mm_unpacklo_epi8(s, zero);
    const __m128i w16 = BroadcastAlpha16(s16);
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i d = Load(dest + i);
        const __m128i dAlpha = _mm_and_si128(d, opaqueAlpha);
        // One pixel that is not opaque sends all four through BlendOver4, which gives its opaque
        // lanes the same result as the short path, only with divisions.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(dAlpha, opaqueAlpha)) == 0xffff)
        {
            // All four source pixels are the same colour, so one widened half serves both halves
            // of the destination.
            const __m128i low = MixChannels16(s16, _mm_unpacklo_epi8(d, zero), w16);
            const __m128i high = MixChannels16(s16, _mm_unpackhi_epi8(d, zero), w16);
            Store(dest + i, _mm_or_si128(_mm_packus_epi16(low, high), opaqueAlpha));
        }
        else
        {
            Store(dest + i, BlendOver4(s, d));
        }
    }
    for (; i < count; ++i)
        dest[i] = PixelMath::BlendOver(color, dest[i]);
}

} // namespace

const PixelKernelTable& FastPixelKernels()
{
    static const PixelKernelTable table = {
        {BlendOverRow, ScalarPixelKernels().mBlit[BlitKernel_BlendOverColored],
         BlendOntoOpaqueRow, AddWhiteRow, AddWhiteAlphaRow, AddColoredRow, AddColoredAlphaRow},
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
