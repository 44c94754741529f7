#include "framework/graphics/DDImageRotateSimd.h"

// Compiled for AVX2 only from here on and used only when the processor has
// it; everything above keeps the baseline target.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")

namespace Vela::SurfaceRotateSimd
{

namespace
{

using R = __m256i;

inline R Splat(uint32_t v)
{
    return _mm256_set1_epi32(static_cast<int32_t>(v));
}

inline R Mul(R a, R b)
{
    return _mm256_mullo_epi32(a, b);
}

// Eight footprints: the weighted sums and the total weight.
struct Sums
{
    R mRedBlue;
    R mGreen;
    R mWeight;
};

inline Sums Weigh(R m00, R m10, R m01, R m11, R p00, R p10, R p01, R p11, const SpanColor& color)
{
    R w00 = _mm256_srli_epi32(Mul(m00, _mm256_srli_epi32(p00, 24)), 16);
    R w10 = _mm256_srli_epi32(Mul(m10, _mm256_srli_epi32(p10, 24)), 16);
    R w01 = _mm256_srli_epi32(Mul(m01, _mm256_srli_epi32(p01, 24)), 16);
    R w11 = _mm256_srli_epi32(Mul(m11, _mm256_srli_epi32(p11, 24)), 16);
    if (!color.mWhite)
    {
        const R alpha = Splat(color.mAlpha);
        w00 = _mm256_srli_epi32(Mul(w00, alpha), 8);
        w10 = _mm256_srli_epi32(Mul(w10, alpha), 8);
        w01 = _mm256_srli_epi32(Mul(w01, alpha), 8);
        w11 = _mm256_srli_epi32(Mul(w11, alpha), 8);
    }
    const R rbMask = Splat(0xff00ff);
    const R gMask = Splat(0xff00);
    Sums s;
    s.mRedBlue = _mm256_add_epi32(_mm256_add_epi32(Mul(w00, _mm256_and_si256(p00, rbMask)),
                                                   Mul(w10, _mm256_and_si256(p10, rbMask))),
                                  _mm256_add_epi32(Mul(w01, _mm256_and_si256(p01, rbMask)),
                                                   Mul(w11, _mm256_and_si256(p11, rbMask))));
    s.mGreen = _mm256_add_epi32(_mm256_add_epi32(Mul(w00, _mm256_and_si256(p00, gMask)),
                                                 Mul(w10, _mm256_and_si256(p10, gMask))),
                                _mm256_add_epi32(Mul(w01, _mm256_and_si256(p01, gMask)),
                                                 Mul(w11, _mm256_and_si256(p11, gMask))));
    s.mWeight = _mm256_add_epi32(_mm256_add_epi32(w00, w10), _mm256_add_epi32(w01, w11));
    return s;
}

template <class Format, int C> inline R Channel(const Sums& s, R d, R keep, const SpanColor& color)
{
    constexpr int kDown = (C == 0 ? 32 : C == 1 ? 24 : 16) - Format::Bits(C);
    const R sum = C == 0   ? _mm256_and_si256(s.mRedBlue, Splat(0xffff0000))
                  : C == 1 ? s.mGreen
                           : _mm256_and_si256(s.mRedBlue, Splat(0xffff));
    R source;
    if (color.mWhite)
        source = _mm256_srli_epi32(sum, kDown);
    else
        source =
            _mm256_srli_epi32(Mul(_mm256_srli_epi32(sum, 8), Splat(color.mChannel[C] + 1)), kDown);
    constexpr int kShift = Format::Shift(C);
    const R mask = Splat(Format::Mask(C));
    const R kept =
        _mm256_and_si256(_mm256_srli_epi32(Mul(_mm256_and_si256(d, mask), keep), 8), mask);
    return _mm256_add_epi32(_mm256_slli_epi32(source, kShift), kept);
}

template <class Format> inline R Load(const typename Format::Pixel* p)
{
    if constexpr (sizeof(typename Format::Pixel) == 4)
        return _mm256_loadu_si256(reinterpret_cast<const R*>(p));
    else
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

template <class Format> inline void Store(typename Format::Pixel* p, R v)
{
    if constexpr (sizeof(typename Format::Pixel) == 4)
    {
        _mm256_storeu_si256(reinterpret_cast<R*>(p), v);
    }
    else
    {
        // The values fit 16 bits: pack, then bring the two halves together.
        const R packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
}

// The group's pixels blended over d, the destination as it was before any write.
template <class Format>
inline void WriteOver(typename Format::Pixel* dest, R d, const Sums& s, const SpanColor& color)
{
    const R keep = _mm256_sub_epi32(Splat(256), s.mWeight);
    const R result = _mm256_or_si256(_mm256_or_si256(Channel<Format, 0>(s, d, keep, color),
                                                     Channel<Format, 1>(s, d, keep, color)),
                                     Channel<Format, 2>(s, d, keep, color));
    Store<Format>(dest, result);
}

template <class Format>
inline void Write(typename Format::Pixel* dest, const Sums& s, const SpanColor& color)
{
    WriteOver<Format>(dest, Load<Format>(dest), s, color);
}

template <class Format>
constexpr bool kChannelsFillPixel = (Format::Mask(0) | Format::Mask(1) | Format::Mask(2)) ==
                                    (sizeof(typename Format::Pixel) == 4 ? 0xffffffffu : 0xffffu);

template <class Format>
int32_t TranslationSpan(void* dest, const uint32_t* texels, int64_t stride,
                        const RotatedCoverage& coverage, int32_t count, const SpanColor& color)
{
    using Pixel = typename Format::Pixel;
    Pixel* out = static_cast<Pixel*>(dest);
    const R m00 = Splat(coverage.m00);
    const R m10 = Splat(coverage.m10);
    const R m01 = Splat(coverage.m01);
    const R m11 = Splat(coverage.m11);
    const uint32_t* below = texels + stride;
    // The ragged end is the last eight pixels again, blended over the destination as it was
    // before the groups before it wrote there.
    const int32_t last = count - 8;
    const bool ragged = count > 8 && count % 8 != 0;
    const R lastDest = ragged ? Load<Format>(out + last) : R();
    auto group = [&](int32_t k, bool end)
    {
        const R p00 = _mm256_loadu_si256(reinterpret_cast<const R*>(texels + k));
        const R p10 = _mm256_loadu_si256(reinterpret_cast<const R*>(texels + k + 1));
        const R p01 = _mm256_loadu_si256(reinterpret_cast<const R*>(below + k));
        const R p11 = _mm256_loadu_si256(reinterpret_cast<const R*>(below + k + 1));
        // Footprints without a visible texel weigh nothing: the write would give back each
        // pixel's channels, all of its bits where the channels fill the pixel.
        if constexpr (kChannelsFillPixel<Format>)
        {
            const R any = _mm256_or_si256(_mm256_or_si256(p00, p10), _mm256_or_si256(p01, p11));
            if (_mm256_testz_si256(any, Splat(0xff000000)))
                return;
        }
        const Sums sums = Weigh(m00, m10, m01, m11, p00, p10, p01, p11, color);
        if (end)
            WriteOver<Format>(out + k, lastDest, sums, color);
        else
            Write<Format>(out + k, sums, color);
    };
    int32_t k = 0;
    for (; k + 8 <= count; k += 8)
        group(k, false);
    if (!ragged)
        return k;
    group(last, true);
    return count;
}

template <class Format>
int32_t GeneralSpan(void* dest, const uint32_t* texels, int64_t stride, int32_t u, int32_t v,
                    int32_t du, int32_t dv, int32_t count, const SpanColor& color)
{
    using Pixel = typename Format::Pixel;
    Pixel* out = static_cast<Pixel*>(dest);
    const R lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    R us = _mm256_add_epi32(Splat(static_cast<uint32_t>(u)),
                            Mul(lanes, Splat(static_cast<uint32_t>(du))));
    R vs = _mm256_add_epi32(Splat(static_cast<uint32_t>(v)),
                            Mul(lanes, Splat(static_cast<uint32_t>(dv))));
    const R stepU = Splat(static_cast<uint32_t>(du) * 8);
    const R stepV = Splat(static_cast<uint32_t>(dv) * 8);
    const R rows = Splat(static_cast<uint32_t>(stride));
    const R fraction = Splat(0xfffe);
    const R one = Splat(1);
    const R whole = Splat(0x10000);
    const int* base = reinterpret_cast<const int*>(texels);
    const int* right = base + 1;
    const int* below = base + stride;
    const int* belowRight = below + 1;
    // The ragged end as in TranslationSpan: the last eight pixels over the destination kept
    // from before.
    const int32_t last = count - 8;
    const bool ragged = count > 8 && count % 8 != 0;
    const R lastDest = ragged ? Load<Format>(out + last) : R();
    auto group = [&](int32_t k, R us, R vs, bool end)
    {
        // Odd fractions 1..65535 keep the products inside 32 bits.
        const R fx = _mm256_add_epi32(_mm256_and_si256(us, fraction), one);
        const R fy = _mm256_add_epi32(_mm256_and_si256(vs, fraction), one);
        const R gx = _mm256_sub_epi32(whole, fx);
        const R gy = _mm256_sub_epi32(whole, fy);
        // Positions of drawn pixels are never negative.
        const R at =
            _mm256_add_epi32(Mul(_mm256_srli_epi32(vs, 16), rows), _mm256_srli_epi32(us, 16));
        const R p00 = _mm256_i32gather_epi32(base, at, 4);
        const R p10 = _mm256_i32gather_epi32(right, at, 4);
        const R p01 = _mm256_i32gather_epi32(below, at, 4);
        const R p11 = _mm256_i32gather_epi32(belowRight, at, 4);
        const Sums sums =
            Weigh(_mm256_srli_epi32(Mul(gx, gy), 16), _mm256_srli_epi32(Mul(fx, gy), 16),
                  _mm256_srli_epi32(Mul(gx, fy), 16), _mm256_srli_epi32(Mul(fx, fy), 16), p00, p10,
                  p01, p11, color);
        if (end)
            WriteOver<Format>(out + k, lastDest, sums, color);
        else
            Write<Format>(out + k, sums, color);
    };
    int32_t k = 0;
    for (; k + 8 <= count; k += 8)
    {
        group(k, us, vs, false);
        us = _mm256_add_epi32(us, stepU);
        vs = _mm256_add_epi32(vs, stepV);
    }
    if (!ragged)
        return k;
    const R back = Splat(static_cast<uint32_t>(8 - count % 8));
    group(last, _mm256_sub_epi32(us, Mul(back, Splat(static_cast<uint32_t>(du)))),
          _mm256_sub_epi32(vs, Mul(back, Splat(static_cast<uint32_t>(dv)))), true);
    return count;
}

} // namespace

} // namespace Vela::SurfaceRotateSimd

#pragma GCC pop_options

namespace Vela::SurfaceRotateSimd
{

const Kernels* FastKernels()
{
    static const Kernels* const chosen = []() -> const Kernels*
    {
        if (!__builtin_cpu_supports("avx2"))
            return nullptr;
        static const Kernels kernels = {
            {&TranslationSpan<Rgb888>, &TranslationSpan<Rgb565>, &TranslationSpan<Rgb555>},
            {&GeneralSpan<Rgb888>, &GeneralSpan<Rgb565>, &GeneralSpan<Rgb555>}};
        return &kernels;
    }();
    return chosen;
}

} // namespace Vela::SurfaceRotateSimd

#else

namespace Vela::SurfaceRotateSimd
{

const Kernels* FastKernels()
{
    return nullptr;
}

} // namespace Vela::SurfaceRotateSimd

#endif
