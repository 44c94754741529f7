#include "platform/window/PictureCopier.h"

#include "platform/desktop/PixelConverter.h"
#include "platform/desktop/PixelWidening.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform
{
namespace
{

bool HasMasks(const PixelRows& rows, uint32_t red, uint32_t green, uint32_t blue)
{
    return rows.redMask == red && rows.greenMask == green && rows.blueMask == blue;
}

// Source pixels as 0x00RRGGBB.
struct Read888
{
    uint32_t operator()(const uint8_t* row, int32_t x) const
    {
        uint32_t p;
        std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
        return p & 0xffffff;
    }
};

struct Read565
{
    uint32_t operator()(const uint8_t* row, int32_t x) const
    {
        uint16_t p;
        std::memcpy(&p, row + static_cast<size_t>(x) * 2, 2);
        return PixelWidening::Rgb565(p);
    }
};

// One 16-bit pixel as Read565 or Read555 reads it, with alpha added.
template <bool Is565> inline uint32_t Widen(const uint8_t* in, int32_t x, uint32_t alpha)
{
    uint16_t p;
    std::memcpy(&p, in + static_cast<size_t>(x) * 2, 2);
    return (Is565 ? PixelWidening::Rgb565(p) : PixelWidening::Rgb555(p)) | alpha;
}

#if defined(__SSE2__)
// Eight 16-bit pixels widened as Widen does, in 16-bit lanes: each channel's top bits moved to
// the top of its byte and repeated below, then blue-green and red-alpha halves interleaved.
template <bool Is565> struct Widen8
{
    __m128i mAlphaLow;
    __m128i mAlphaHigh;

    explicit Widen8(uint32_t alpha)
        : mAlphaLow(_mm_set1_epi16(static_cast<int16_t>(alpha & 0xffff))),
          mAlphaHigh(_mm_set1_epi16(static_cast<int16_t>(alpha >> 16)))
    {
    }

    void operator()(const uint8_t* in, __m128i& first, __m128i& second) const
    {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i top5 = _mm_set1_epi16(0xF8);
        const __m128i low3 = _mm_set1_epi16(7);
        __m128i r;
        __m128i g;
        if constexpr (Is565)
        {
            r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), top5), _mm_srli_epi16(p, 13));
            g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), _mm_set1_epi16(0xFC)),
                             _mm_and_si128(_mm_srli_epi16(p, 9), _mm_set1_epi16(3)));
        }
        else
        {
            r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 7), top5),
                             _mm_and_si128(_mm_srli_epi16(p, 12), low3));
            g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 2), top5),
                             _mm_and_si128(_mm_srli_epi16(p, 7), low3));
        }
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), top5),
                                       _mm_and_si128(_mm_srli_epi16(p, 2), low3));
        const __m128i low = _mm_or_si128(_mm_or_si128(b, _mm_slli_epi16(g, 8)), mAlphaLow);
        const __m128i high = _mm_or_si128(r, mAlphaHigh);
        first = _mm_unpacklo_epi16(low, high);
        second = _mm_unpackhi_epi16(low, high);
    }
};
#endif

// A whole row of 16-bit pixels widened, with alpha added (the rows never overlap).
template <bool Is565>
void WidenRow(const uint8_t* __restrict in, uint32_t* __restrict out, int32_t count,
              uint32_t alpha)
{
    int32_t x = 0;
#if defined(__SSE2__)
    const Widen8<Is565> widen(alpha);
    for (; x + 8 <= count; x += 8)
    {
        __m128i first;
        __m128i second;
        widen(in + static_cast<size_t>(x) * 2, first, second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), second);
    }
#endif
    for (; x < count; ++x)
        out[x] = Widen<Is565>(in, x, alpha);
}

// The same row written only where it changed, sixteen pixels at a time: a frame that changed
// in places leaves the rest of the window's memory alone. With shown, the 16-bit pixels the
// output was last widened from, the row is compared with those and they are kept up to date;
// without, with the output itself. The columns written are [*first, return value); none when
// that is empty.
template <bool Is565>
int32_t WidenChangedRow(const uint8_t* __restrict in, uint32_t* __restrict out,
                        uint16_t* __restrict shown, int32_t count, uint32_t alpha, int32_t* first)
{
    int32_t low = count;
    int32_t high = 0;
    int32_t x = 0;
#if defined(__SSE2__)
    const Widen8<Is565> widen(alpha);
    for (; x + 16 <= count; x += 16)
    {
        const uint8_t* from = in + static_cast<size_t>(x) * 2;
        __m128i* to = reinterpret_cast<__m128i*>(out + x);
        __m128i wide[4];
        __m128i differs;
        if (shown)
        {
            __m128i* kept = reinterpret_cast<__m128i*>(shown + x);
            const __m128i now0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            const __m128i now1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
            differs = _mm_or_si128(_mm_xor_si128(now0, _mm_loadu_si128(kept)),
                                   _mm_xor_si128(now1, _mm_loadu_si128(kept + 1)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(differs, _mm_setzero_si128())) == 0xffff)
                continue;
            _mm_storeu_si128(kept, now0);
            _mm_storeu_si128(kept + 1, now1);
            widen(from, wide[0], wide[1]);
            widen(from + 16, wide[2], wide[3]);
        }
        else
        {
            widen(from, wide[0], wide[1]);
            widen(from + 16, wide[2], wide[3]);
            differs = _mm_setzero_si128();
            for (int32_t i = 0; i < 4; ++i)
                differs = _mm_or_si128(differs, _mm_xor_si128(wide[i], _mm_loadu_si128(to + i)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(differs, _mm_setzero_si128())) == 0xffff)
                continue;
        }
        const __m128i w0 = wide[0], w1 = wide[1], w2 = wide[2], w3 = wide[3];
        if (shown && reinterpret_cast<uintptr_t>(to) % 16 == 0)
        {
            // Never read back here: written past the cache, as the window's reader takes it.
            _mm_stream_si128(to, w0);
            _mm_stream_si128(to + 1, w1);
            _mm_stream_si128(to + 2, w2);
            _mm_stream_si128(to + 3, w3);
        }
        else
        {
            _mm_storeu_si128(to, w0);
            _mm_storeu_si128(to + 1, w1);
            _mm_storeu_si128(to + 2, w2);
            _mm_storeu_si128(to + 3, w3);
        }
        low = std::min(low, x);
        high = x + 16;
    }
#endif
    for (; x < count; ++x)
    {
        uint16_t p;
        std::memcpy(&p, in + static_cast<size_t>(x) * 2, 2);
        const uint32_t wide = Widen<Is565>(in, x, alpha);
        if (shown ? p == shown[x] : wide == out[x])
            continue;
        if (shown)
            shown[x] = p;
        out[x] = wide;
        low = std::min(low, x);
        high = x + 1;
    }
    *first = low;
    return high;
}

struct Read555
{
    uint32_t operator()(const uint8_t* row, int32_t x) const
    {
        uint16_t p;
        std::memcpy(&p, row + static_cast<size_t>(x) * 2, 2);
        return PixelWidening::Rgb555(p);
    }
};

struct ReadAny
{
    PixelConverter converter;
    int32_t bytes;

    uint32_t operator()(const uint8_t* row, int32_t x) const
    {
        uint32_t p = 0;
        std::memcpy(&p, row + static_cast<size_t>(x) * bytes, static_cast<size_t>(bytes));
        return converter.ToRgb(p);
    }
};

// 0x00RRGGBB written in the output's format; an alpha channel is made opaque.
struct WriteXrgb
{
    uint32_t alpha;

    void operator()(uint8_t* row, int32_t x, uint32_t rgb) const
    {
        const uint32_t p = rgb | alpha;
        std::memcpy(row + static_cast<size_t>(x) * 4, &p, 4);
    }
};

struct WriteAny
{
    PixelConverter::Layout channels[3];
    uint32_t alpha;
    int32_t bytes;

    explicit WriteAny(const PixelRows& output)
        : channels{PixelConverter::Describe(output.redMask),
                   PixelConverter::Describe(output.greenMask),
                   PixelConverter::Describe(output.blueMask)},
          alpha(output.alphaMask), bytes(output.bitsPerPixel / 8)
    {
    }

    void operator()(uint8_t* row, int32_t x, uint32_t rgb) const
    {
        uint32_t p = alpha;
        for (int c = 0; c < 3; ++c)
        {
            const uint32_t value = (rgb >> (16 - 8 * c)) & 0xff;
            const int32_t bits = channels[c].bits;
            if (bits == 0)
                continue;
            p |= (bits <= 8 ? value >> (8 - bits) : value << (bits - 8)) << channels[c].shift;
        }
        std::memcpy(row + static_cast<size_t>(x) * bytes, &p, static_cast<size_t>(bytes));
    }
};

// Whether whole 32-bit words can be read and written in place.
bool WordAligned(const PixelRows& rows)
{
    return rows.bitsPerPixel == 32 && rows.pitch % 4 == 0 &&
           reinterpret_cast<uintptr_t>(rows.bits) % 4 == 0;
}

template <class Read, class Write>
void CopyArea(const PixelRows& source, POINT origin, const PictureFit& fit, const PixelRows& output,
              const RECT& area, const std::vector<int32_t>& columns, const Read& read,
              const Write& write, std::vector<uint32_t>& wideRow)
{
    constexpr bool kWideRows = std::is_same_v<Write, WriteXrgb> &&
                               (std::is_same_v<Read, Read565> || std::is_same_v<Read, Read555>);
    constexpr bool kWords =
        std::is_same_v<Write, WriteXrgb> && (std::is_same_v<Read, Read888> || kWideRows);
    // A 16-bit row is widened once, whole, and then copied as 32-bit words are.
    const bool words = kWords && (kWideRows || WordAligned(source)) && WordAligned(output);
    if (kWideRows && words)
        wideRow.resize(static_cast<size_t>(std::max(source.width, 0)));
    const size_t bytes = static_cast<size_t>(output.bitsPerPixel / 8);
    const size_t rowStart = static_cast<size_t>(area.left) * bytes;
    const size_t rowBytes = static_cast<size_t>(area.right - area.left) * bytes;
    int32_t previousSourceY = -1;
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        uint8_t* out = output.Row(y);
        const int32_t pictureY = fit.PictureY(y);
        const int32_t sourceY = origin.y + pictureY;
        if (pictureY < 0 || pictureY >= fit.pictureHeight || sourceY < 0 ||
            sourceY >= source.height)
        {
            for (int32_t x = area.left; x < area.right; ++x)
                write(out, x, 0);
            previousSourceY = -1;
            continue;
        }
        // A picture scaled up shows a row more than once: the row above again.
        if (sourceY == previousSourceY)
        {
            std::memcpy(out + rowStart, output.Row(y - 1) + rowStart, rowBytes);
            continue;
        }
        previousSourceY = sourceY;
        const uint8_t* in = source.Row(sourceY);
        if constexpr (kWords)
        {
            if (words)
            {
                const uint32_t* from = reinterpret_cast<const uint32_t*>(in);
                uint32_t* to = reinterpret_cast<uint32_t*>(out);
                if constexpr (kWideRows)
                {
                    constexpr bool k565 = std::is_same_v<Read, Read565>;
                    if (fit.IsIdentity() && origin.x + area.left >= 0 &&
                        origin.x + area.right <= source.width)
                    {
                        // Unscaled and inside the source: widened straight into the output.
                        WidenRow<k565>(in + static_cast<size_t>(origin.x + area.left) * 2,
                                       to + area.left, area.right - area.left, write.alpha);
                        continue;
                    }
                    WidenRow<k565>(in, wideRow.data(), source.width, 0);
                    from = wideRow.data();
                }
                // Columns outside the picture are at the ends of the map.
                const int32_t* map = columns.data();
                int32_t x = area.left;
                for (; x < area.right && map[x] < 0; ++x)
                    to[x] = write.alpha;
                for (; x < area.right && map[x] >= 0; ++x)
                    to[x] = from[map[x]] | write.alpha;
                for (; x < area.right; ++x)
                    to[x] = write.alpha;
                continue;
            }
        }
        for (int32_t x = area.left; x < area.right; ++x)
        {
            const int32_t column = columns[static_cast<size_t>(x)];
            write(out, x, column < 0 ? 0 : read(in, column));
        }
    }
}

// An unscaled 16-bit picture covering the whole area, widened into 32-bit words where it
// changed (see WidenChangedRow); shown has the output's rows, or is null, and a fresh one is
// filled from the picture, not compared with. Returns the part written.
template <bool Is565>
RECT CopyChanges(const PixelRows& source, POINT origin, const PixelRows& output, const RECT& area,
                 uint32_t alpha, uint16_t* shown, bool fresh)
{
    RECT changed = {area.right, area.bottom, area.left, area.top};
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        const uint8_t* in = source.Row(origin.y + y) + static_cast<size_t>(origin.x + area.left) * 2;
        uint16_t* shownRow =
            shown ? shown + static_cast<size_t>(y) * output.width + area.left : nullptr;
        if (fresh)
            std::memcpy(shownRow, in, static_cast<size_t>(area.right - area.left) * 2);
        int32_t first = 0;
        const int32_t end = WidenChangedRow<Is565>(
            in, reinterpret_cast<uint32_t*>(output.Row(y)) + area.left, fresh ? nullptr : shownRow,
            area.right - area.left, alpha, &first);
        if (end <= first)
            continue;
        changed.left = std::min<LONG>(changed.left, area.left + first);
        changed.right = std::max<LONG>(changed.right, area.left + end);
        changed.top = std::min<LONG>(changed.top, y);
        changed.bottom = y + 1;
    }
#if defined(__SSE2__)
    // The streamed groups are in memory before anyone is told to read them.
    _mm_sfence();
#endif
    if (changed.right <= changed.left)
        return RECT{0, 0, 0, 0};
    return changed;
}

template <class Read>
void CopyWith(const PixelRows& source, POINT origin, const PictureFit& fit, const PixelRows& output,
              const RECT& area, const std::vector<int32_t>& columns, const Read& read,
              std::vector<uint32_t>& wideRow)
{
    if (output.bitsPerPixel == 32 && HasMasks(output, 0xff0000, 0xff00, 0xff))
        CopyArea(source, origin, fit, output, area, columns, read, WriteXrgb{output.alphaMask},
                 wideRow);
    else
        CopyArea(source, origin, fit, output, area, columns, read, WriteAny(output), wideRow);
}

} // namespace

void PictureCopier::Forget()
{
    mShownBits = nullptr;
}

uint16_t* PictureCopier::ShownPixels(const PixelRows& output, bool is565, const RECT& area,
                                     bool* fresh)
{
    const bool same = mShownBits == output.bits && mShownPitch == output.pitch &&
                      mShownWidth == output.width && mShownHeight == output.height &&
                      mShownAlpha == output.alphaMask && mShown565 == is565;
    if (same)
        return mShown.data();
    // Known from here on only once all of the output is written.
    Forget();
    if (area.left != 0 || area.top != 0 || area.right != output.width ||
        area.bottom != output.height)
        return nullptr;
    *fresh = true;
    mShown.resize(static_cast<size_t>(output.width) * output.height);
    mShownBits = output.bits;
    mShownPitch = output.pitch;
    mShownWidth = output.width;
    mShownHeight = output.height;
    mShownAlpha = output.alphaMask;
    mShown565 = is565;
    return mShown.data();
}

void PictureCopier::MapColumns(const PixelRows& source, POINT origin, const PictureFit& fit)
{
    if (fit == mColumnsFit && origin.x == mColumnsOrigin && source.width == mColumnsSourceWidth &&
        mColumns.size() == static_cast<size_t>(fit.outputWidth))
        return;
    mColumnsFit = fit;
    mColumnsOrigin = origin.x;
    mColumnsSourceWidth = source.width;
    mColumns.assign(static_cast<size_t>(std::max(fit.outputWidth, 0)), -1);
    for (int32_t x = 0; x < fit.outputWidth; ++x)
    {
        const int32_t pictureX = fit.PictureX(x);
        const int32_t sourceX = origin.x + pictureX;
        if (pictureX >= 0 && pictureX < fit.pictureWidth && sourceX >= 0 && sourceX < source.width)
            mColumns[static_cast<size_t>(x)] = sourceX;
    }
}

RECT PictureCopier::Copy(const PixelRows& source, POINT origin, const PictureFit& fit,
                         const PixelRows& output, const RECT& requested)
{
    const RECT area = {std::max<LONG>(requested.left, 0), std::max<LONG>(requested.top, 0),
                       std::min<LONG>(requested.right, std::min(output.width, fit.outputWidth)),
                       std::min<LONG>(requested.bottom, std::min(output.height, fit.outputHeight))};
    if (area.right <= area.left || area.bottom <= area.top || !source.bits || !output.bits)
        return RECT{0, 0, 0, 0};
    // A 16-bit picture shown unscaled in 8-bit channels: most of a frame is as it was.
    const bool source565 = source.bitsPerPixel == 16 && HasMasks(source, 0xF800, 0x7E0, 0x1F);
    const bool source555 = source.bitsPerPixel == 16 && HasMasks(source, 0x7C00, 0x3E0, 0x1F);
    if ((source565 || source555) && fit.IsIdentity() && output.bitsPerPixel == 32 &&
        HasMasks(output, 0xff0000, 0xff00, 0xff) && WordAligned(output) &&
        origin.x + area.left >= 0 && origin.x + area.right <= source.width &&
        origin.y + area.top >= 0 && origin.y + area.bottom <= source.height)
    {
        bool fresh = false;
        uint16_t* shown = ShownPixels(output, source565, area, &fresh);
        return source565 ? CopyChanges<true>(source, origin, output, area, output.alphaMask,
                                             shown, fresh)
                         : CopyChanges<false>(source, origin, output, area, output.alphaMask,
                                              shown, fresh);
    }
    Forget();
    const bool source888 = source.bitsPerPixel == 32 && HasMasks(source, 0xff0000, 0xff00, 0xff);
    // Unscaled and in the same layout: whole rows of the picture copied as they are.
    if (fit.IsIdentity() && source888 && output.bitsPerPixel == 32 &&
        HasMasks(output, 0xff0000, 0xff00, 0xff) && output.alphaMask == 0)
    {
        const LONG left = std::max<LONG>(area.left, -origin.x);
        const LONG right = std::min<LONG>(area.right, source.width - origin.x);
        for (int32_t y = area.top; y < area.bottom; ++y)
        {
            uint8_t* out = output.Row(y);
            const int32_t sourceY = origin.y + y;
            if (sourceY < 0 || sourceY >= source.height || right <= left)
            {
                std::memset(out + area.left * 4, 0,
                            static_cast<size_t>(area.right - area.left) * 4);
                continue;
            }
            std::memset(out + area.left * 4, 0, static_cast<size_t>(left - area.left) * 4);
            std::memcpy(out + left * 4, source.Row(sourceY) + (origin.x + left) * 4,
                        static_cast<size_t>(right - left) * 4);
            std::memset(out + right * 4, 0, static_cast<size_t>(area.right - right) * 4);
        }
        return area;
    }
    MapColumns(source, origin, fit);
    if (source888)
        CopyWith(source, origin, fit, output, area, mColumns, Read888(), mWideRow);
    else if (source565)
        CopyWith(source, origin, fit, output, area, mColumns, Read565(), mWideRow);
    else if (source555)
        CopyWith(source, origin, fit, output, area, mColumns, Read555(), mWideRow);
    else if (source.bitsPerPixel == 16 || source.bitsPerPixel == 32)
        CopyWith(source, origin, fit, output, area, mColumns,
                 ReadAny{PixelConverter(source.redMask, source.greenMask, source.blueMask),
                         source.bitsPerPixel / 8},
                 mWideRow);
    return area;
}

} // namespace Platform
