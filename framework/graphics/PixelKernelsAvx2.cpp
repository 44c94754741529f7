#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/PixelMath.h"

#include <cstdint>
#include <cstring>

// Compiled for AVX2 only from here on and used only when the processor has
// it; everything above keeps the baseline target.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

#include "framework/graphics/SimdPixelKernels.h"

namespace Vela
{

namespace
{

// Eight pixels per register.
struct Avx2Isa
{
    using R = __m256i;
    static constexpr int32_t kPixels = 8;
    static constexpr const char* kName = "AVX2";

    static R Zero() { return _mm256_setzero_si256(); }
    static R Splat32(uint32_t v) { return _mm256_set1_epi32(static_cast<int32_t>(v)); }
    static R Splat16(uint16_t v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
    static R Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const R*>(p)); }
    static void Store(uint32_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<R*>(p), v); }
    static R And(R a, R b) { return _mm256_and_si256(a, b); }
    static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
    static R Or(R a, R b) { return _mm256_or_si256(a, b); }
    template <int n> static R Srl32(R a) { return _mm256_srli_epi32(a, n); }
    template <int n> static R Sll32(R a) { return _mm256_slli_epi32(a, n); }
    template <int n> static R Srl16(R a) { return _mm256_srli_epi16(a, n); }
    template <int n> static R Sll16(R a) { return _mm256_slli_epi16(a, n); }
    static R MulLo16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R MulHiU16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    static R Add32(R a, R b) { return _mm256_add_epi32(a, b); }
    static R Sub32(R a, R b) { return _mm256_sub_epi32(a, b); }
    static R CmpEq32(R a, R b) { return _mm256_cmpeq_epi32(a, b); }
    static R CmpEq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
    static R Min16(R a, R b) { return _mm256_min_epi16(a, b); }
    static R AddSatU16(R a, R b) { return _mm256_adds_epu16(a, b); }
    static R AddSatU8(R a, R b) { return _mm256_adds_epu8(a, b); }
    static R SubSatU8(R a, R b) { return _mm256_subs_epu8(a, b); }
    static bool AllSet(R mask) { return _mm256_movemask_epi8(mask) == -1; }
    static bool AllAlphaZero(R p) { return _mm256_testz_si256(p, Splat32(0xff000000)); }
    static bool AllColorZero(R p) { return _mm256_testz_si256(p, Splat32(0x00ffffff)); }
    static bool AllAlphaFull(R p) { return _mm256_testc_si256(p, Splat32(0xff000000)); }
    static R MaxSmall(R a, R b) { return _mm256_max_epi32(a, b); }
    static R DivideTruncate(R n, R d)
    {
        return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), _mm256_cvtepi32_ps(d)));
    }
    // The lanes below n (0 < n < 8): masked loads read only them and give 0
    // elsewhere, masked stores write only them.
    static R FirstLanes(int32_t n)
    {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    static R LoadFirst(const uint32_t* p, int32_t n)
    {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), FirstLanes(n));
    }
    static void StoreFirst(uint32_t* p, R v, int32_t n)
    {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), FirstLanes(n), v);
    }
    static R MulLo32(R a, R b) { return _mm256_mullo_epi32(a, b); }
    // Loads put together: the gather instruction measures slower here.
    static R Gather32(const uint32_t* base, R index)
    {
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<R*>(at), index);
        return _mm256_setr_epi32(
            static_cast<int32_t>(base[at[0]]), static_cast<int32_t>(base[at[1]]),
            static_cast<int32_t>(base[at[2]]), static_cast<int32_t>(base[at[3]]),
            static_cast<int32_t>(base[at[4]]), static_cast<int32_t>(base[at[5]]),
            static_cast<int32_t>(base[at[6]]), static_cast<int32_t>(base[at[7]]));
    }
    // Permutes read texels from one register; the lanes of index pick them.
    static constexpr bool kPermutes = true;
    static R Permute32(R table, R index) { return _mm256_permutevar8x32_epi32(table, index); }
    // Every lane below n, a power of two, read as unsigned.
    static bool AllUnder(R v, uint32_t n) { return _mm256_testz_si256(v, Splat32(~(n - 1))); }
    // The low 16 bits of the 32-bit lanes of a, then of b; the packs work
    // within 128-bit lanes.
    static R PackLow16(R a, R b)
    {
        return PackSmall16(_mm256_srai_epi32(_mm256_slli_epi32(a, 16), 16),
                           _mm256_srai_epi32(_mm256_slli_epi32(b, 16), 16));
    }
    // The same for lanes below 2^15.
    static R PackSmall16(R a, R b)
    {
        return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
    }
    static R UnpackLo8(R a, R b) { return _mm256_unpacklo_epi8(a, b); }
    static R UnpackHi8(R a, R b) { return _mm256_unpackhi_epi8(a, b); }
    // The 16-bit lanes of a and b interleaved in their order: a0 b0 a1 b1 ... into first (the
    // first half of each) and second.
    static void Interleave16(R a, R b, R& first, R& second)
    {
        const R low = _mm256_unpacklo_epi16(a, b);
        const R high = _mm256_unpackhi_epi16(a, b);
        first = _mm256_permute2x128_si256(low, high, 0x20);
        second = _mm256_permute2x128_si256(low, high, 0x31);
    }
    static R UnpackLo16(R a, R b) { return _mm256_unpacklo_epi16(a, b); }
    static R UnpackHi16(R a, R b) { return _mm256_unpackhi_epi16(a, b); }
    static R UnpackLo64(R a, R b) { return _mm256_unpacklo_epi64(a, b); }
    static R UnpackHi64(R a, R b) { return _mm256_unpackhi_epi64(a, b); }
    // a0 x b0 + a1 x b1 of each pair of signed 16-bit lanes, in 32 bits.
    static R MulAddPairs16(R a, R b) { return _mm256_madd_epi16(a, b); }
    static R UnpackLo32(R a, R b) { return _mm256_unpacklo_epi32(a, b); }
    static R UnpackHi32(R a, R b) { return _mm256_unpackhi_epi32(a, b); }
    // Registers whose 128-bit lanes hold blocks [0 | 4], [1 | 5], [2 | 6],
    // [3 | 7], as the unpacks leave them, put in block order 0 to 7.
    static void LanesInOrder(R (&v)[4])
    {
        const R r0 = _mm256_permute2x128_si256(v[0], v[1], 0x20);
        const R r1 = _mm256_permute2x128_si256(v[2], v[3], 0x20);
        const R r2 = _mm256_permute2x128_si256(v[0], v[1], 0x31);
        const R r3 = _mm256_permute2x128_si256(v[2], v[3], 0x31);
        v[0] = r0;
        v[1] = r1;
        v[2] = r2;
        v[3] = r3;
    }
    // The 32-bit lanes of four registers, each 0 <= x < 2^31, as bytes
    // min(x, 255) in order; the packs work within 128-bit lanes.
    static R PackUnsigned8(const R (&v)[4])
    {
        const R packed =
            _mm256_packus_epi16(_mm256_packs_epi32(v[0], v[1]), _mm256_packs_epi32(v[2], v[3]));
        return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    }
};

PixelKernelTable MakeAvx2Table()
{
    return SimdPixelKernels<Avx2Isa>::Table();
}

} // namespace

} // namespace Vela

#pragma GCC pop_options

namespace Vela
{

const PixelKernelTable* Avx2PixelKernels()
{
    if (!__builtin_cpu_supports("avx2"))
        return nullptr;
    static const PixelKernelTable table = MakeAvx2Table();
    return &table;
}

} // namespace Vela

#else

namespace Vela
{

const PixelKernelTable* Avx2PixelKernels()
{
    return nullptr;
}

} // namespace Vela

#endif
