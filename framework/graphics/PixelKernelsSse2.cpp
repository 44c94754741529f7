#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/PixelMath.h"

#include <cstdint>

#if defined(__SSE2__)

#include <emmintrin.h>

#include "framework/graphics/SimdPixelKernels.h"

namespace Vela
{

namespace
{

// Four pixels per register.
struct Sse2Isa
{
    using R = __m128i;
    static constexpr int32_t kPixels = 4;

    static R Zero() { return _mm_setzero_si128(); }
    static R Splat32(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
    static R Splat16(uint16_t v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
    static R Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const R*>(p)); }
    static void Store(uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<R*>(p), v); }
    static R And(R a, R b) { return _mm_and_si128(a, b); }
    static R AndNot(R a, R b) { return _mm_andnot_si128(a, b); }
    static R Or(R a, R b) { return _mm_or_si128(a, b); }
    template <int n> static R Srl32(R a) { return _mm_srli_epi32(a, n); }
    template <int n> static R Sll32(R a) { return _mm_slli_epi32(a, n); }
    template <int n> static R Srl16(R a) { return _mm_srli_epi16(a, n); }
    template <int n> static R Sll16(R a) { return _mm_slli_epi16(a, n); }
    static R MulLo16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R MulHiU16(R a, R b) { return _mm_mulhi_epu16(a, b); }
    static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
    static R Sub32(R a, R b) { return _mm_sub_epi32(a, b); }
    static R CmpEq32(R a, R b) { return _mm_cmpeq_epi32(a, b); }
    static R CmpEq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
    static R AddSatU16(R a, R b) { return _mm_adds_epu16(a, b); }
    static R AddSatU8(R a, R b) { return _mm_adds_epu8(a, b); }
    static bool AllSet(R mask) { return _mm_movemask_epi8(mask) == 0xffff; }
    static bool AllAlphaZero(R p) { return AllSet(CmpEq32(And(p, Splat32(0xff000000)), Zero())); }
    static bool AllAlphaFull(R p)
    {
        const R alpha = Splat32(0xff000000);
        return AllSet(CmpEq32(And(p, alpha), alpha));
    }
    // Indexes below 2^16.
    static R Lookup32(const uint32_t* table, R index)
    {
        return _mm_setr_epi32(static_cast<int32_t>(table[_mm_extract_epi16(index, 0)]),
                              static_cast<int32_t>(table[_mm_extract_epi16(index, 2)]),
                              static_cast<int32_t>(table[_mm_extract_epi16(index, 4)]),
                              static_cast<int32_t>(table[_mm_extract_epi16(index, 6)]));
    }
    // (a x b) >> 32 for unsigned lanes, below 2^16, in both halves of each lane.
    static R MulHigh32BothHalves(R a, R b)
    {
        const R even = _mm_mul_epu32(a, b);
        const R odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        const R high =
            _mm_or_si128(_mm_srli_epi64(even, 32), _mm_and_si128(odd, _mm_set_epi32(-1, 0, -1, 0)));
        return _mm_or_si128(high, _mm_slli_epi32(high, 16));
    }
};

} // namespace

const PixelKernelTable* Sse2PixelKernels()
{
    static const PixelKernelTable table = SimdPixelKernels<Sse2Isa>::Table();
    return &table;
}

} // namespace Vela

#else

namespace Vela
{

const PixelKernelTable* Sse2PixelKernels()
{
    return nullptr;
}

} // namespace Vela

#endif
