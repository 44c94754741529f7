#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/PixelMath.h"

#include <cstdint>
#include <cstring>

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
    static constexpr const char* kName = "SSE2";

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
    static R Min16(R a, R b) { return _mm_min_epi16(a, b); }
    static R AddSatU16(R a, R b) { return _mm_adds_epu16(a, b); }
    static R AddSatU8(R a, R b) { return _mm_adds_epu8(a, b); }
    static R SubSatU8(R a, R b) { return _mm_subs_epu8(a, b); }
    static bool AllSet(R mask) { return _mm_movemask_epi8(mask) == 0xffff; }
    static bool AllAlphaZero(R p) { return AllSet(CmpEq32(And(p, Splat32(0xff000000)), Zero())); }
    static bool AllColorZero(R p) { return AllSet(CmpEq32(And(p, Splat32(0x00ffffff)), Zero())); }
    static bool AllAlphaFull(R p)
    {
        const R alpha = Splat32(0xff000000);
        return AllSet(CmpEq32(And(p, alpha), alpha));
    }
    // Lane-wise maximum of 32-bit lanes below 2^15.
    static R MaxSmall(R a, R b) { return _mm_max_epi16(a, b); }
    static R DivideTruncate(R n, R d)
    {
        return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), _mm_cvtepi32_ps(d)));
    }
    // The first n lanes (0 < n < 4), the others 0.
    static R LoadFirst(const uint32_t* p, int32_t n)
    {
        const R low = n == 1 ? _mm_cvtsi32_si128(static_cast<int32_t>(p[0]))
                             : _mm_loadl_epi64(reinterpret_cast<const R*>(p));
        return n == 3 ? _mm_unpacklo_epi64(low, _mm_cvtsi32_si128(static_cast<int32_t>(p[2])))
                      : low;
    }
    static void StoreFirst(uint32_t* p, R v, int32_t n)
    {
        if (n == 1)
        {
            p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
            return;
        }
        _mm_storel_epi64(reinterpret_cast<R*>(p), v);
        if (n == 3)
            p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
    }
    // Lane-wise product modulo 2^32.
    static R MulLo32(R a, R b)
    {
        const R even = _mm_mul_epu32(a, b);
        const R odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                  _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    }
    static R Gather32(const uint32_t* base, R index)
    {
        alignas(16) int32_t at[4];
        _mm_store_si128(reinterpret_cast<R*>(at), index);
        return _mm_setr_epi32(static_cast<int32_t>(base[at[0]]), static_cast<int32_t>(base[at[1]]),
                              static_cast<int32_t>(base[at[2]]), static_cast<int32_t>(base[at[3]]));
    }
    // No permute of 32-bit lanes by lane indexes.
    static constexpr bool kPermutes = false;
    // The low 16 bits of the 32-bit lanes of a, then of b.
    static R PackLow16(R a, R b)
    {
        return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                               _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    }
    // The same for lanes below 2^15.
    static R PackSmall16(R a, R b) { return _mm_packs_epi32(a, b); }
    static R UnpackLo8(R a, R b) { return _mm_unpacklo_epi8(a, b); }
    static R UnpackHi8(R a, R b) { return _mm_unpackhi_epi8(a, b); }
    // The 16-bit lanes of a and b interleaved in their order: a0 b0 a1 b1 ... into first (the
    // first half of each) and second.
    static void Interleave16(R a, R b, R& first, R& second)
    {
        first = _mm_unpacklo_epi16(a, b);
        second = _mm_unpackhi_epi16(a, b);
    }
    static R UnpackLo16(R a, R b) { return _mm_unpacklo_epi16(a, b); }
    static R UnpackHi16(R a, R b) { return _mm_unpackhi_epi16(a, b); }
    static R UnpackLo64(R a, R b) { return _mm_unpacklo_epi64(a, b); }
    static R UnpackHi64(R a, R b) { return _mm_unpackhi_epi64(a, b); }
    // a0 x b0 + a1 x b1 of each pair of signed 16-bit lanes, in 32 bits.
    static R MulAddPairs16(R a, R b) { return _mm_madd_epi16(a, b); }
    static R UnpackLo32(R a, R b) { return _mm_unpacklo_epi32(a, b); }
    static R UnpackHi32(R a, R b) { return _mm_unpackhi_epi32(a, b); }
    // One 128-bit lane a register: the blocks are in order already.
    static void LanesInOrder(R (&)[4]) {}
    // The 32-bit lanes of four registers, each 0 <= x < 2^31, as bytes
    // min(x, 255) in order.
    static R PackUnsigned8(const R (&v)[4])
    {
        return _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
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
