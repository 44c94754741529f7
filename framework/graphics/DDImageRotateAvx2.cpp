#include "framework/graphics/DDImageRotateSimd.h"

#include "framework/graphics/KeptMixes.h"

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
        // The ragged end blends over the pixels as they were before the row.
        WriteOver<Format>(out + k, end ? lastDest : Load<Format>(out + k), sums, color);
    };
    int32_t k = 0;
    for (; k + 8 <= count; k += 8)
        group(k, false);
    if (!ragged)
        return k;
    group(last, true);
    return count;
}

// The groups of N pixels of a row of count pixels (N at least): whole groups from the left,
// then, when the row is ragged, the last N pixels again, blended over the destination as it
// was before the groups before it wrote there. visit(k, end) for each.
template <int32_t N, class Visit> inline void ForEachGroup(int32_t count, Visit visit)
{
    int32_t k = 0;
    for (; k + N <= count; k += N)
        visit(k, false);
    if (count % N != 0)
        visit(count - N, true);
}

// How many groups ForEachGroup visits.
template <int32_t N> constexpr int32_t GroupsOf(int32_t count)
{
    return count / N + (count % N != 0);
}

// What a block's mixes are kept under.
inline KeptMixes::Key MixesKey(const uint32_t* texels, int64_t stride,
                               const RotatedCoverage& coverage, int32_t count, int32_t rows,
                               const SpanColor& color)
{
    KeptMixes::Key key{};
    key.mTexels = texels;
    key.mStride = stride;
    key.mCoverage[0] = coverage.m00;
    key.mCoverage[1] = coverage.m10;
    key.mCoverage[2] = coverage.m01;
    key.mCoverage[3] = coverage.m11;
    key.mCount = count;
    key.mRows = rows;
    key.mColor[0] = color.mWhite ? 255 : color.mChannel[0];
    key.mColor[1] = color.mWhite ? 255 : color.mChannel[1];
    key.mColor[2] = color.mWhite ? 255 : color.mChannel[2];
    key.mColor[3] = color.mWhite ? 255 : color.mAlpha;
    return key;
}

// Rows rows of count pixels (each next row destPitch pixels and one texel row further) drawn
// through a kernel's kept mixes, N pixels a group: a fresh block is mixed first, mix(texels of
// the row, k, mixed) telling whether a texel of the group shows, and stored (each kernel's
// Store); then every group is written, write(pixel, lastDest, end, shown,
// its mixes), the ragged end over the row as it was before (lastDest). False when the block is to
// be drawn without kept mixes.
template <int32_t N, class Mixed, class Pixel, class Mix, class Write>
bool DrawKeptBlock(KeptMixes& kept, Pixel* dest, int64_t destPitch, const uint32_t* texels,
                   int64_t stride, const RotatedCoverage& coverage, int32_t count, int32_t rows,
                   const SpanColor& color, Mix mix, Write write)
{
    const size_t groups = static_cast<size_t>(rows) * static_cast<size_t>(GroupsOf<N>(count));
    const KeptMixes::Block block =
        kept.Find(MixesKey(texels, stride, coverage, count, rows, color), groups, sizeof(Mixed));
    if (!block.mMixes)
        return false;
    if (block.mFresh)
    {
        uint8_t* mixes = block.mMixes;
        uint8_t* shown = block.mShown;
        for (int32_t r = 0; r < rows; ++r)
            ForEachGroup<N>(count,
                            [&](int32_t k, bool)
                            {
                                Mixed mixed{};
                                *shown++ = mix(texels + r * stride, k, mixed);
                                Store(mixes, mixed);
                                mixes += sizeof(Mixed);
                            });
    }
    const uint8_t* mixes = block.mMixes;
    const uint8_t* shown = block.mShown;
    Pixel* row = dest;
    for (int32_t r = 0; r < rows; ++r, row += destPitch)
    {
        const R lastDest = _mm256_loadu_si256(reinterpret_cast<const R*>(row + count - N));
        ForEachGroup<N>(count,
                        [&](int32_t k, bool end)
                        {
                            write(row + k, lastDest, end, *shown++ != 0, mixes);
                            mixes += sizeof(Mixed);
                        });
    }
    return true;
}

// Sixteen pixels of a 16-bit layout in 16-bit lanes: every product of the 32-bit kernels
// fits 16 bits (weights 254 at most, sums of weighted channels 255 x 255 at most), or is
// taken as the high half of one, so the same values come out. Lanes hold the pixels in the
// order the texels are unpacked in: 0-3, 8-11, 4-7, 12-15.
namespace Lanes16
{

// The channels of sixteen texels, eight from each of a and b.
struct Texels16
{
    R mAlpha, mRed, mGreen, mBlue;
};

inline Texels16 Unpack(R a, R b)
{
    const R blueGreen = _mm256_setr_epi8(0, -1, 4, -1, 8, -1, 12, -1, 1, -1, 5, -1, 9, -1, 13, -1,
                                         0, -1, 4, -1, 8, -1, 12, -1, 1, -1, 5, -1, 9, -1, 13, -1);
    const R redAlpha = _mm256_setr_epi8(2, -1, 6, -1, 10, -1, 14, -1, 3, -1, 7, -1, 11, -1, 15, -1,
                                        2, -1, 6, -1, 10, -1, 14, -1, 3, -1, 7, -1, 11, -1, 15, -1);
    const R bgA = _mm256_shuffle_epi8(a, blueGreen);
    const R bgB = _mm256_shuffle_epi8(b, blueGreen);
    const R raA = _mm256_shuffle_epi8(a, redAlpha);
    const R raB = _mm256_shuffle_epi8(b, redAlpha);
    return {_mm256_unpackhi_epi64(raA, raB), _mm256_unpacklo_epi64(raA, raB),
            _mm256_unpackhi_epi64(bgA, bgB), _mm256_unpacklo_epi64(bgA, bgB)};
}

// Destination order to lane order and back (the same swap of the middle quarters).
inline R Reorder(R v)
{
    return _mm256_permute4x64_epi64(v, 0xD8);
}

inline R Splat16(uint32_t v)
{
    return _mm256_set1_epi16(static_cast<int16_t>(v));
}

// What channel C of the destination d keeps: ((d & mask) x keep) >> 8, within the mask.
template <class Format, int C> inline R Kept(R d, R keep)
{
    constexpr int kShift = Format::Shift(C);
    const R mask = Splat16(Format::Mask(C));
    if constexpr (kShift >= 8)
    {
        // The field's product fits 16 bits before it moves up; bits above the field (the
        // spare top bit of 5-5-5) stay out.
        const R field =
            _mm256_and_si256(_mm256_srli_epi16(d, kShift), Splat16(Format::Mask(C) >> kShift));
        return _mm256_and_si256(_mm256_slli_epi16(_mm256_mullo_epi16(field, keep), kShift - 8),
                                mask);
    }
    else
    {
        // (x 16) x (keep x 16) >> 16 is x x keep >> 8.
        return _mm256_and_si256(_mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_and_si256(d, mask), 4),
                                                   _mm256_slli_epi16(keep, 4)),
                                mask);
    }
}

// The new value of channel C from its weighted sum (red and green sums are the 32-bit
// kernels' shifted down by 16 and 8).
template <class Format, int C> inline R Source(R sum, const SpanColor& color)
{
    constexpr int kBits = Format::Bits(C);
    if (color.mWhite)
        return _mm256_srli_epi16(sum, 16 - kBits);
    const R scale = Splat16(color.mChannel[C] + 1);
    if constexpr (C == 2)
        return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(sum, 8), scale), 16 - kBits);
    else
        return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, scale), 8 - kBits);
}

// What sixteen footprints give before they meet the destination: each channel's new value
// at its place, and what the destination keeps.
struct Mixed
{
    R mSource[3];
    R mKeep;
};

// A Mixed kept in memory that is not aligned for it.
inline void Store(uint8_t* to, const Mixed& mixed)
{
    for (int i = 0; i < 3; ++i)
        _mm256_storeu_si256(reinterpret_cast<R*>(to) + i, mixed.mSource[i]);
    _mm256_storeu_si256(reinterpret_cast<R*>(to) + 3, mixed.mKeep);
}

inline Mixed Loaded(const uint8_t* from)
{
    Mixed mixed;
    for (int i = 0; i < 3; ++i)
        mixed.mSource[i] = _mm256_loadu_si256(reinterpret_cast<const R*>(from) + i);
    mixed.mKeep = _mm256_loadu_si256(reinterpret_cast<const R*>(from) + 3);
    return mixed;
}

template <class Format>
inline Mixed Mix(const Texels16 (&t)[4], const R (&coverage)[4], const SpanColor& color)
{
    R weight[4];
    for (int i = 0; i < 4; ++i)
    {
        weight[i] = _mm256_mulhi_epu16(coverage[i], t[i].mAlpha);
        if (!color.mWhite)
            weight[i] = _mm256_srli_epi16(_mm256_mullo_epi16(weight[i], Splat16(color.mAlpha)), 8);
    }
    R red = _mm256_setzero_si256();
    R green = _mm256_setzero_si256();
    R blue = _mm256_setzero_si256();
    R total = _mm256_setzero_si256();
    for (int i = 0; i < 4; ++i)
    {
        red = _mm256_add_epi16(red, _mm256_mullo_epi16(weight[i], t[i].mRed));
        green = _mm256_add_epi16(green, _mm256_mullo_epi16(weight[i], t[i].mGreen));
        blue = _mm256_add_epi16(blue, _mm256_mullo_epi16(weight[i], t[i].mBlue));
        total = _mm256_add_epi16(total, weight[i]);
    }
    Mixed mixed;
    mixed.mSource[0] = _mm256_slli_epi16(Source<Format, 0>(red, color), Format::Shift(0));
    mixed.mSource[1] = _mm256_slli_epi16(Source<Format, 1>(green, color), Format::Shift(1));
    mixed.mSource[2] = _mm256_slli_epi16(Source<Format, 2>(blue, color), Format::Shift(2));
    mixed.mKeep = _mm256_sub_epi16(Splat16(256), total);
    return mixed;
}

template <class Format> inline R Blend(R d, const Mixed& mixed)
{
    const R red = _mm256_add_epi16(mixed.mSource[0], Kept<Format, 0>(d, mixed.mKeep));
    const R green = _mm256_add_epi16(mixed.mSource[1], Kept<Format, 1>(d, mixed.mKeep));
    const R blue = _mm256_add_epi16(mixed.mSource[2], Kept<Format, 2>(d, mixed.mKeep));
    return _mm256_or_si256(_mm256_or_si256(red, green), blue);
}

inline R Load8(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const R*>(p));
}

// The footprints of pixels k to k + 15 of a row (texels at the row's first footprint); false
// when none holds a visible texel: the write would give back each pixel's channels, all of
// its bits where the channels fill the pixel, so such pixels are left.
template <class Format>
inline bool MixGroup(const uint32_t* texels, int64_t stride, int32_t k, const R (&cover)[4],
                     const SpanColor& color, Mixed& mixed)
{
    const uint32_t* below = texels + stride;
    const R p00a = Load8(texels + k), p00b = Load8(texels + k + 8);
    const R p10a = Load8(texels + k + 1), p10b = Load8(texels + k + 9);
    const R p01a = Load8(below + k), p01b = Load8(below + k + 8);
    const R p11a = Load8(below + k + 1), p11b = Load8(below + k + 9);
    if constexpr (kChannelsFillPixel<Format>)
    {
        const R any = _mm256_or_si256(
            _mm256_or_si256(_mm256_or_si256(p00a, p00b), _mm256_or_si256(p10a, p10b)),
            _mm256_or_si256(_mm256_or_si256(p01a, p01b), _mm256_or_si256(p11a, p11b)));
        if (_mm256_testz_si256(any, Splat(0xff000000)))
            return false;
    }
    const Texels16 t[4] = {Unpack(p00a, p00b), Unpack(p10a, p10b), Unpack(p01a, p01b),
                           Unpack(p11a, p11b)};
    mixed = Mix<Format>(t, cover, color);
    return true;
}

inline void SplatCoverage(const RotatedCoverage& coverage, R (&cover)[4])
{
    cover[0] = Splat16(coverage.m00);
    cover[1] = Splat16(coverage.m10);
    cover[2] = Splat16(coverage.m01);
    cover[3] = Splat16(coverage.m11);
}

template <class Format> inline void WriteGroup(uint16_t* out, R lastDest, bool end, const Mixed& m)
{
    R* to = reinterpret_cast<R*>(out);
    const R d = Reorder(end ? lastDest : _mm256_loadu_si256(to));
    _mm256_storeu_si256(to, Reorder(Blend<Format>(d, m)));
}

// TranslationSpan for 16-bit layouts, sixteen pixels at a time; spans shorter than sixteen
// are left to the eight-pixel kernel.
template <class Format>
int32_t TranslationSpan(void* dest, const uint32_t* texels, int64_t stride,
                        const RotatedCoverage& coverage, int32_t count, const SpanColor& color)
{
    uint16_t* out = static_cast<uint16_t*>(dest);
    if (count < 16)
        return 0;
    R cover[4];
    SplatCoverage(coverage, cover);
    const int32_t last = count - 16;
    const R lastDest = _mm256_loadu_si256(reinterpret_cast<const R*>(out + last));
    ForEachGroup<16>(count,
                     [&](int32_t k, bool end)
                     {
                         Mixed mixed;
                         if (MixGroup<Format>(texels, stride, k, cover, color, mixed))
                             WriteGroup<Format>(out + k, lastDest, end, mixed);
                     });
    return count;
}

// Rows rows of a translation (each next row destPitch pixels and one texel row further),
// through kept mixes; false when the block is left to the span kernels.
template <class Format>
bool TranslationBlock(void* dest, int64_t destPitch, const uint32_t* texels, int64_t stride,
                      const RotatedCoverage& coverage, int32_t count, int32_t rows,
                      const SpanColor& color)
{
    if (count < 16)
        return false;
    thread_local KeptMixes kept;
    R cover[4];
    SplatCoverage(coverage, cover);
    return DrawKeptBlock<16, Mixed>(
        kept, static_cast<uint16_t*>(dest), destPitch, texels, stride, coverage, count, rows, color,
        [&](const uint32_t* rowTexels, int32_t k, Mixed& mixed)
        { return MixGroup<Format>(rowTexels, stride, k, cover, color, mixed); },
        [](uint16_t* out, R lastDest, bool end, bool shown, const uint8_t* mixes)
        {
            if (shown)
                WriteGroup<Format>(out, lastDest, end, Loaded(mixes));
        });
}

} // namespace Lanes16

// Eight pixels of the 32-bit layout, mixed as the pixel kernel table's translation mixes them
// (each texel's weight in both 16-bit halves of its lane, red and blue summed together), so
// that a kept block writes what that kernel writes.
namespace Words
{

using Lanes16::Load8;
using Lanes16::Splat16;

// What eight footprints give before they meet the destination.
struct Mixed
{
    R mRedBlue;
    R mGreen;
    R mKeep;
};

inline R GreenAlpha(R p)
{
    return _mm256_srli_epi16(p, 8);
}

inline R RedBlue(R p)
{
    return _mm256_and_si256(p, Splat(0x00ff00ff));
}

inline bool AllAlphaZero(R p)
{
    return _mm256_testz_si256(p, Splat(0xff000000));
}

// The footprints of pixels k to k + 7 of a row (texels at the row's first footprint); false
// when none holds a visible texel.
inline bool MixGroup(const uint32_t* texels, int64_t stride, int32_t k, const R (&cover)[4],
                     const SpanColor& color, Mixed& mixed)
{
    const uint32_t* below = texels + stride;
    const R p[4] = {Load8(texels + k), Load8(texels + k + 1), Load8(below + k),
                    Load8(below + k + 1)};
    const bool shown =
        !AllAlphaZero(_mm256_or_si256(_mm256_or_si256(p[0], p[1]), _mm256_or_si256(p[2], p[3])));
    R redBlue = _mm256_setzero_si256();
    R green = _mm256_setzero_si256();
    R total = _mm256_setzero_si256();
    for (int i = 0; i < 4; ++i)
    {
        const R greenAlpha = GreenAlpha(p[i]);
        const R high = _mm256_mulhi_epu16(cover[i], greenAlpha);
        R w2 = _mm256_or_si256(high, _mm256_srli_epi32(high, 16));
        if (!color.mWhite)
            w2 = _mm256_srli_epi16(_mm256_mullo_epi16(w2, Splat16(color.mAlpha)), 8);
        redBlue = _mm256_add_epi16(redBlue, _mm256_mullo_epi16(w2, RedBlue(p[i])));
        green = _mm256_add_epi16(green, _mm256_mullo_epi16(w2, greenAlpha));
        total = _mm256_add_epi16(total, w2);
    }
    mixed.mKeep = _mm256_sub_epi16(Splat16(256), total);
    if (color.mWhite)
    {
        mixed.mRedBlue = _mm256_srli_epi16(redBlue, 8);
        mixed.mGreen = _mm256_and_si256(green, Splat(0xff00));
    }
    else
    {
        // Red (sum x (red + 1)) >> 16, blue ((sum >> 8) x (blue + 1)) >> 8, green as red and
        // moved up a byte.
        mixed.mRedBlue =
            _mm256_or_si256(_mm256_mulhi_epu16(redBlue, Splat((color.mChannel[0] + 1) << 16)),
                            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(redBlue, 8),
                                                                 Splat(color.mChannel[2] + 1)),
                                              8));
        mixed.mGreen =
            _mm256_slli_epi32(_mm256_mulhi_epu16(green, Splat(color.mChannel[1] + 1)), 8);
    }
    return shown;
}

inline void Store(uint8_t* to, const Mixed& mixed)
{
    _mm256_storeu_si256(reinterpret_cast<R*>(to), mixed.mRedBlue);
    _mm256_storeu_si256(reinterpret_cast<R*>(to) + 1, mixed.mGreen);
    _mm256_storeu_si256(reinterpret_cast<R*>(to) + 2, mixed.mKeep);
}

// The kept mix of a group over d. A group without a visible texel over pixels without a top
// byte would give them back, and is left.
inline void WriteGroup(uint32_t* out, R lastDest, bool end, bool shown, const uint8_t* from)
{
    R* to = reinterpret_cast<R*>(out);
    const R d = end ? lastDest : _mm256_loadu_si256(to);
    if (!shown && AllAlphaZero(d))
        return;
    const R* mixed = reinterpret_cast<const R*>(from);
    const R keep = _mm256_loadu_si256(mixed + 2);
    const R keptRedBlue = _mm256_srli_epi16(_mm256_mullo_epi16(RedBlue(d), keep), 8);
    const R keptGreen = _mm256_and_si256(_mm256_mullo_epi16(GreenAlpha(d), keep), Splat(0xff00));
    _mm256_storeu_si256(
        to, _mm256_or_si256(_mm256_add_epi16(_mm256_loadu_si256(mixed), keptRedBlue),
                            _mm256_add_epi32(_mm256_loadu_si256(mixed + 1), keptGreen)));
}

// Rows rows of a translation onto the 32-bit layout through kept mixes, as the 16-bit
// TranslationBlock, inside a Repeating scope only: the table's kernel mixes as it writes, and a
// block met twice outside one is seldom met again. False when the block is left to that kernel.
bool TranslationBlock(void* dest, int64_t destPitch, const uint32_t* texels, int64_t stride,
                      const RotatedCoverage& coverage, int32_t count, int32_t rows,
                      const SpanColor& color)
{
    if (count < 8 || !KeptMixes::Repeats())
        return false;
    thread_local KeptMixes kept;
    // The coverage of each texel in the high half of every lane.
    const R cover[4] = {Splat(coverage.m00 << 16), Splat(coverage.m10 << 16),
                        Splat(coverage.m01 << 16), Splat(coverage.m11 << 16)};
    return DrawKeptBlock<8, Mixed>(
        kept, static_cast<uint32_t*>(dest), destPitch, texels, stride, coverage, count, rows, color,
        [&](const uint32_t* rowTexels, int32_t k, Mixed& mixed)
        { return MixGroup(rowTexels, stride, k, cover, color, mixed); },
        [](uint32_t* out, R lastDest, bool end, bool shown, const uint8_t* mixes)
        { WriteGroup(out, lastDest, end, shown, mixes); });
}

} // namespace Words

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
        // The ragged end blends over the pixels as they were before the row.
        WriteOver<Format>(out + k, end ? lastDest : Load<Format>(out + k), sums, color);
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

// The sixteen-pixel kernel where the span is long enough, else the eight-pixel one.
template <class Format>
int32_t TranslationSpan16(void* dest, const uint32_t* texels, int64_t stride,
                          const RotatedCoverage& coverage, int32_t count, const SpanColor& color)
{
    const int32_t done =
        Lanes16::TranslationSpan<Format>(dest, texels, stride, coverage, count, color);
    if (done != 0)
        return done;
    return TranslationSpan<Format>(dest, texels, stride, coverage, count, color);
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
            // The 32-bit layout's unturned spans are the pixel kernel table's.
            {nullptr, &TranslationSpan16<Rgb565>, &TranslationSpan16<Rgb555>},
            {&GeneralSpan<Rgb888>, &GeneralSpan<Rgb565>, &GeneralSpan<Rgb555>},
            {&Words::TranslationBlock, &Lanes16::TranslationBlock<Rgb565>,
             &Lanes16::TranslationBlock<Rgb555>}};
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
