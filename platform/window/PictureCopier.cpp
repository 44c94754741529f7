/*
 * Copies part of a source picture into an output's pixels, converting the format, scaling by
 * nearest pixel and blackening what lies outside the picture. Copy clips the request and then
 * takes one of two ways. When the output's present pixels are known, CopyChanges compares picture
 * rows with the kept ones and writes only the spans that differ. Otherwise the whole area is
 * written, and if it covered the full output, the source pixels are saved for the next comparison.
 * Both ways share the cached column map, and mKept, mShown and mKnown have to change together with
 * the output.
 */
#include "platform/window/PictureCopier.h"

#include "platform/desktop/PixelConverter.h"
#include "platform/desktop/PixelWidening.h"
#include "platform/window/ChangeScan.h"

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
    // The memcpy lets a row start at an address that is not a multiple of 4. The mask drops the
    // fourth byte, so that writers can add their own alpha with a plain OR.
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

#if defined(__SSE2__)
// Eight 5-5-5 pixels widened as Rgb555 does, in 16-bit lanes: each channel's top bits moved to
// the top of its byte and repeated below, then blue-green and red-alpha halves interleaved.
struct Widen8
{
    // The alpha word is split in two because the lanes hold 16 bits: 0xFF000000 becomes 0 beside
    // blue and green, and 0xFF00 beside red.
    __m128i mAlphaLow;
    __m128i mAlphaHigh;

    explicit Widen8(uint32_t alpha)
        : mAlphaLow(_mm_set1_epi16(static_cast<int16_t>(alpha & 0xffff))),
          mAlphaHigh(_mm_set1_epi16(static_cast<int16_t>(alpha >> 16)))
    {
    }

    // Reads 16 bytes from in, at any alignment. For p = 0x7C00 the red lane gets 0xF8 from p >> 7
    // and 7 from p >> 12, together 0xFF, while green and blue stay 0. The masks also remove bit
    // 15, which belongs to no channel.
    void operator()(const uint8_t* in, __m128i& first, __m128i& second) const
    {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i top5 = _mm_set1_epi16(0xF8);
        const __m128i low3 = _mm_set1_epi16(7);
        const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 7), top5),
                                       _mm_and_si128(_mm_srli_epi16(p, 12), low3));
        const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 2), top5),
                                       _mm_and_si128(_mm_srli_epi16(p, 7), low3));
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), top5),
                                       _mm_and_si128(_mm_srli_epi16(p, 2), low3));
        const __m128i low = _mm_or_si128(_mm_or_si128(b, _mm_slli_epi16(g, 8)), mAlphaLow);
        const __m128i high = _mm_or_si128(r, mAlphaHigh);
        // The blue-green half comes first because the low half of a 32-bit pixel lies first in
        // memory. Pixels 0 to 3 end up in first, 4 to 7 in second.
        first = _mm_unpacklo_epi16(low, high);
        second = _mm_unpackhi_epi16(low, high);
    }
};
#endif

// A whole row of 5-5-5 pixels widened, with alpha added (the rows never overlap).
void WidenRow555(const uint8_t* __restrict in, uint32_t* __restrict out, int32_t count,
                 uint32_t alpha)
{
    int32_t x = 0;
#if defined(__SSE2__)
    const Widen8 widen(alpha);
    // Only full groups of eight go through the vectors, so nothing is read or written past count.
    // With count 19 this loop does pixels 0 to 15 and the loop below does 16 to 18; without SSE2
    // the lower loop starts at 0 and does the whole row.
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
    {
        uint16_t p;
        std::memcpy(&p, in + static_cast<size_t>(x) * 2, 2);
        out[x] = PixelWidening::Rgb555(p) | alpha;
    }
}

// A row of 16-bit pixels widened, with alpha added: 5-6-5 ones by the scan's kernel.
void WidenRow(const ChangeScan& scan, bool is565, const uint8_t* in, uint32_t* out, int32_t count,
              uint32_t alpha)
{
    if (is565)
        scan.mWidenRow565(in, out, count, alpha);
    else
        WidenRow555(in, out, count, alpha);
}

// A row of 32-bit pixels, with alpha added. Out of line: inlined, it pushed the copy of changed
// runs, which calls it, out of line.
[[gnu::noinline]] void CopyRow(const uint32_t* in, uint32_t* out, int32_t count, uint32_t alpha)
{
    // Neither branch clears the source's fourth byte, as Read888 does: without alpha it is copied
    // along, and with alpha it is merged by the OR.
    if (alpha == 0)
    {
        std::memcpy(out, in, static_cast<size_t>(count) * 4);
        return;
    }
    for (int32_t x = 0; x < count; ++x)
        out[x] = in[x] | alpha;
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
        // Starts at zero because a 16-bit pixel fills only the low two bytes, and the converter is
        // given the whole word.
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

// Writes 8-bit channels into whatever masks the output has. The layouts are worked out once in the
// constructor, so that the work per pixel is only shifts.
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
            // Shifts of 16, 8 and 0 pick red, green and blue, in the order in which channels was
            // filled.
            const uint32_t value = (rgb >> (16 - 8 * c)) & 0xff;
            const int32_t bits = channels[c].bits;
            if (bits == 0)
                continue;
            // Narrow channels keep the top bits: red 0xFF in 5 bits at shift 11 gives 31 << 11 =
            // 0xF800. Channels wider than 8 bits get zeros below: 0xFF in 10 bits becomes 0x3FC.
            p |= (bits <= 8 ? value >> (8 - bits) : value << (bits - 8)) << channels[c].shift;
        }
        // Copies just the pixel's own bytes, so that a 24-bit write does not touch the first byte
        // of the next pixel.
        std::memcpy(row + static_cast<size_t>(x) * bytes, &p, static_cast<size_t>(bytes));
    }
};

// Whether whole 32-bit words can be read and written in place.
bool WordAligned(const PixelRows& rows)
{
    // Both the start and the pitch must be multiples of 4; with only one of them, some rows would
    // begin off a word boundary.
    return rows.bitsPerPixel == 32 && rows.pitch % 4 == 0 &&
           reinterpret_cast<uintptr_t>(rows.bits) % 4 == 0;
}

// Writes every pixel of area, row by row. The area must already be clipped to the output and to
// the length of columns, as no index is checked against them here. Read and Write are template
// types so that the choice of format is made once per copy and not once per pixel.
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
    // The map holds columns of the source, not of the picture, so the widened row has to be as
    // long as a source row.
    if (kWideRows && words)
        wideRow.resize(static_cast<size_t>(std::max(source.width, 0)));
    const ChangeScan& scan = CurrentChangeScan();
    const size_t bytes = static_cast<size_t>(output.bitsPerPixel / 8);
    const size_t rowStart = static_cast<size_t>(area.left) * bytes;
    const size_t rowBytes = static_cast<size_t>(area.right - area.left) * bytes;
    // Holds the source row shown by the output row just above, or -1 when there is none to repeat.
    // Valid source rows start at 0, so -1 matches none of them.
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
            // The row above is now black, so the next row must not take it for a repeated picture
            // row.
            previousSourceY = -1;
            continue;
        }
        // A picture scaled up shows a row more than once: the row above again.
        if (sourceY == previousSourceY)
        {
            // Reads the output back, but only the columns of the area, as the rest of the row
            // above was not written by this call.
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
                        WidenRow(scan, k565, in + static_cast<size_t>(origin.x + area.left) * 2,
                                 to + area.left, area.right - area.left, write.alpha);
                        continue;
                    }
                    // Widened with alpha 0, since the loop over the map adds the alpha when it
                    // copies the pixels out.
                    WidenRow(scan, k565, in, wideRow.data(), source.width, 0);
                    from = wideRow.data();
                }
                // Columns outside the picture are at the ends of the map.
                const int32_t* map = columns.data();
                int32_t x = area.left;
                // Splitting the row into black, picture and black runs spares the middle loop a
                // choice for every pixel. Black is the alpha bits alone, so an output with an
                // alpha channel gets opaque bars.
                for (; x < area.right && map[x] < 0; ++x)
                    to[x] = write.alpha;
                for (; x < area.right && map[x] >= 0; ++x)
                    to[x] = from[map[x]] | write.alpha;
                for (; x < area.right; ++x)
                    to[x] = write.alpha;
                continue;
            }
        }
        // The general way, for layouts without a word path and for rows that are not word aligned.
        // The map is tested first, because read must not be given column -1.
        for (int32_t x = area.left; x < area.right; ++x)
        {
            const int32_t column = columns[static_cast<size_t>(x)];
            write(out, x, column < 0 ? 0 : read(in, column));
        }
    }
}

template <class Read>
void CopyWith(const PixelRows& source, POINT origin, const PictureFit& fit, const PixelRows& output,
              const RECT& area, const std::vector<int32_t>& columns, const Read& read,
              std::vector<uint32_t>& wideRow)
{
    // The fast writer needs the exact channel places of 0x00RRGGBB. A 32-bit output with red and
    // blue exchanged, for example, goes through WriteAny.
    if (output.bitsPerPixel == 32 && HasMasks(output, 0xff0000, 0xff00, 0xff))
        CopyArea(source, origin, fit, output, area, columns, read, WriteXrgb{output.alphaMask},
                 wideRow);
    else
        CopyArea(source, origin, fit, output, area, columns, read, WriteAny(output), wideRow);
}

} // namespace

// Fills mColumns for this fit, origin and source width, and does nothing when they are the ones it
// was last filled for. Anything else that comes to influence the map has to join this comparison,
// or a stale map would be used.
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
        // Both tests are needed: with origin.x = -5, picture column 2 lies inside the picture, but
        // its source column -3 does not exist and stays -1.
        if (pictureX >= 0 && pictureX < fit.pictureWidth && sourceX >= 0 && sourceX < source.width)
            mColumns[static_cast<size_t>(x)] = sourceX;
    }
    // The groups are derived from the map just built, so they are renewed with it and share its
    // cache test.
    StretchMap::PlanGroups(mColumns.data(), fit.outputWidth, origin.x + fit.pictureWidth,
                           mGroupFirst, mGroupOffsets);
}

// Picture column c is shown by output columns mFirstColumn[c] up to, but not including,
// mFirstColumn[c + 1]; rows work alike. Two columns shown over five give 0, 2, 5. Four shown over
// two give 0, 0, 1, 1, 2, where columns 0 and 2 have empty ranges because no output pixel samples
// them.
void PictureCopier::MapFootprints(const PictureFit& fit)
{
    if (fit == mFootprintsFit && mFirstColumn.size() == static_cast<size_t>(fit.pictureWidth) + 1 &&
        mFirstRow.size() == static_cast<size_t>(fit.pictureHeight) + 1)
        return;
    mFootprintsFit = fit;
    mFirstColumn.resize(static_cast<size_t>(fit.pictureWidth) + 1);
    int32_t x = fit.shown.left;
    for (int32_t column = 0; column <= fit.pictureWidth; ++column)
    {
        // x is not set back between columns: PictureX does not decrease from left to right, so a
        // single walk over the shown width serves the whole table.
        while (x < fit.shown.right && fit.PictureX(x) < column)
            ++x;
        mFirstColumn[static_cast<size_t>(column)] = x;
    }
    mFirstRow.resize(static_cast<size_t>(fit.pictureHeight) + 1);
    int32_t y = fit.shown.top;
    for (int32_t row = 0; row <= fit.pictureHeight; ++row)
    {
        while (y < fit.shown.bottom && fit.PictureY(y) < row)
            ++y;
        mFirstRow[static_cast<size_t>(row)] = y;
    }
}

// Depth and red mask are enough to tell the source layouts apart, since pixels are kept only for
// 5-6-5, 5-5-5 and 8-8-8 sources. The source's address is left out on purpose: a picture in other
// memory is still compared pixel by pixel.
bool PictureCopier::Shown::operator==(const Shown& other) const
{
    return bits == other.bits && pitch == other.pitch && width == other.width &&
           height == other.height && alpha == other.alpha && sourceBits == other.sourceBits &&
           sourceRed == other.sourceRed && origin.x == other.origin.x &&
           origin.y == other.origin.y && fit == other.fit;
}

// Leaves the buffers allocated for reuse. A copy that converts or scales then writes its area in
// full, while the same-layout case compares with the output itself and does not look at this flag.
void PictureCopier::Forget()
{
    mKnown = false;
}

void PictureCopier::NotePart(const RECT& part)
{
    // Rows written one after another make bands of up to this many rows.
    constexpr LONG kBandRows = 32;
    if (!mParts.empty())
    {
        RECT& last = mParts.back();
        // Only the last part is tried, as rows arrive from top to bottom. A band from row 0 to 31
        // takes in row 31 and is then 32 rows high; row 32 starts a new one.
        if (last.bottom == part.top && part.bottom - last.top <= kBandRows)
        {
            // The band takes the widest extent of its rows, so it can also hold pixels that were
            // not written.
            last.left = std::min(last.left, part.left);
            last.right = std::max(last.right, part.right);
            last.bottom = part.bottom;
            return;
        }
    }
    mParts.push_back(part);
}

// Works through picture rows, not output rows, so that a pixel shown several times is compared
// once. Copy calls it only when the picture lies wholly inside the source and the output has
// aligned 32-bit pixels; the reads and casts here rely on that.
RECT PictureCopier::CopyChanges(const PixelRows& source, POINT origin, const PictureFit& fit,
                                const PixelRows& output, const RECT& area, bool inOutput,
                                const ChangedRows* rows)
{
    const RECT nothing = {0, 0, 0, 0};
    const RECT& shown = fit.shown;
    // Clipping to the shown rectangle also keeps the picture indices computed below within the
    // picture.
    const RECT inside = {std::max(area.left, shown.left), std::max(area.top, shown.top),
                         std::min(area.right, shown.right), std::min(area.bottom, shown.bottom)};
    // The bars were written whole and stay black.
    if (inside.right <= inside.left || inside.bottom <= inside.top)
        return nothing;
    MapFootprints(fit);
    MapColumns(source, origin, fit);
    // Every picture pixel the area shows is compared, and written wherever it shows, so that
    // no output pixel keeps an old value of a pixel that counts as shown.
    const int32_t left = fit.PictureX(inside.left);
    // The sample of the last column, plus one, makes the end exclusive. With two picture columns
    // over five output columns, an area of columns 1 and 2 gives picture columns 0 to 2, and the
    // write may then cover output columns 0 to 5.
    const int32_t right = fit.PictureX(inside.right - 1) + 1;
    const int32_t top = fit.PictureY(inside.top);
    const int32_t bottom = fit.PictureY(inside.bottom - 1) + 1;
    const int32_t bytes = source.bitsPerPixel / 8;
    // Kept rows lie close together without padding; Copy stores them with the same row length.
    const size_t keptPitch = static_cast<size_t>(fit.pictureWidth) * bytes;
    const bool identity = fit.IsIdentity();
    // The red mask alone decides, because the only 16-bit layouts that get here are 5-6-5 and
    // 5-5-5.
    const bool is565 = bytes == 2 && source.redMask == 0xF800;
    const uint32_t alpha = output.alphaMask;
    // Rows scaled are read by source column: a 5-5-5 row is widened first, its pixels from
    // origin.x on in their places.
    const StretchMap stretch = {mColumns.data(), origin.x + fit.pictureWidth, mGroupFirst.data(),
                                mGroupOffsets.data()};
    if (bytes == 2 && !identity && !is565)
        mWideRow.resize(std::max(mWideRow.size(), static_cast<size_t>(stretch.mLength)));

    const ChangeScan& scan = CurrentChangeScan();
    // Starts inside out, so that the first row written sets all the edges and an untouched
    // rectangle can be told by right not exceeding left.
    RECT changed = {shown.right, shown.bottom, shown.left, shown.top};
    for (int32_t row = top; row < bottom; ++row)
    {
        const int32_t outTop = mFirstRow[static_cast<size_t>(row)];
        const int32_t outBottom = mFirstRow[static_cast<size_t>(row) + 1];
        // A picture shown smaller leaves rows out.
        if (outTop >= outBottom)
            continue;
        // Points at the picture's first column, so offsets from in count picture columns, whereas
        // the stretch map counts source columns.
        const uint8_t* in = source.Row(origin.y + row) + static_cast<size_t>(origin.x) * bytes;
        // Comparing with the output itself is possible only unscaled and in the same layout, where
        // both sides have 4 bytes per pixel and the same columns.
        uint8_t* kept = inOutput ? output.Row(outTop) + static_cast<size_t>(shown.left) * bytes
                                 : mKept.data() + static_cast<size_t>(row) * keptPitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(output.Row(outTop));
        LONG rowLeft = shown.right;
        LONG rowRight = shown.left;
        // Compares picture columns [rowFirst, rowEnd) and writes the span that differs.
        const auto copyRange = [&](int32_t rowFirst, int32_t rowEnd)
        {
            // From the first group that differs to the end of the last one, in one piece: the
            // parts are bands of whole rows' spans anyway, and writing the same pixels again
            // between costs less than finding every run that differs.
            const size_t end = static_cast<size_t>(rowEnd) * bytes;
            const size_t from =
                scan.mFindDiffer(in, kept, static_cast<size_t>(rowFirst) * bytes, end);
            if (from >= end)
                return;
            const size_t to = scan.mFindLastDiffer(in, kept, from, end);
            // Brought up to date even if the span turns out to have no output column, or the same
            // difference would be found again in every later frame. In the output the pixel write
            // below does this.
            if (!inOutput)
                std::memcpy(kept + from, in + from, to - from);
            const int32_t first = static_cast<int32_t>(from) / bytes;
            const int32_t last = static_cast<int32_t>(to) / bytes;
            const int32_t x0 = mFirstColumn[static_cast<size_t>(first)];
            const int32_t x1 = mFirstColumn[static_cast<size_t>(last)];
            // Columns that a smaller picture leaves out have an empty range: with four columns
            // over two, a change in column 2 alone gives x0 = x1 = 1.
            if (x0 >= x1)
                return;
            // Few calls below: with more, this body is no longer inlined, and a call per run
            // with its captures read again costs more than it saves.
            if (identity)
            {
                // Unscaled, output and picture columns are equal, so first and x0 are the same
                // number and either can index the source.
                if (bytes == 2)
                    WidenRow(scan, is565, in + first * 2, out + x0, x1 - x0, alpha);
                else
                    CopyRow(reinterpret_cast<const uint32_t*>(in) + x0, out + x0, x1 - x0, alpha);
            }
            else if (is565)
            {
                // Steps back to the source row's start, because the map's entries already include
                // origin.x.
                scan.mStretchRow565(out, in - static_cast<size_t>(origin.x) * 2, stretch, x0, x1,
                                    alpha);
            }
            else
            {
                const uint32_t* pixels =
                    reinterpret_cast<const uint32_t*>(source.Row(origin.y + row));
                if (bytes == 2)
                {
                    // Only the changed span is widened, and it is put at its source columns, where
                    // the map looks for it. The rest of mWideRow may hold pixels of other rows.
                    WidenRow555(in + first * 2, mWideRow.data() + origin.x + first, last - first,
                                0);
                    pixels = mWideRow.data();
                }
                scan.mStretchRow(out, pixels, stretch, x0, x1, alpha);
            }
            // A picture shown larger shows the row again below.
            for (int32_t y = outTop + 1; y < outBottom; ++y)
                std::memcpy(output.Row(y) + static_cast<size_t>(x0) * 4, out + x0,
                            static_cast<size_t>(x1 - x0) * 4);
            rowLeft = std::min<LONG>(rowLeft, x0);
            // Takes the end of the latest run without a maximum, which relies on the runs coming
            // from left to right.
            rowRight = x1;
        };
        if (rows == nullptr)
            copyRange(left, right);
        else
            rows->ForEachRun(
                origin.y + row,
                [&](int32_t changedLeft, int32_t changedRight)
                {
                    // Turns source columns into picture columns and clips them to the compared
                    // range. The 64-bit subtraction cannot overflow, whatever run is given, and a
                    // run beside the picture comes out empty and is dropped.
                    const int64_t first = std::max<int64_t>(left, int64_t{changedLeft} - origin.x);
                    const int64_t last = std::min<int64_t>(right, int64_t{changedRight} - origin.x);
                    if (last > first)
                        copyRange(static_cast<int32_t>(first), static_cast<int32_t>(last));
                });
        if (rowRight <= rowLeft)
            continue;
        NotePart({rowLeft, outTop, rowRight, outBottom});
        changed.left = std::min(changed.left, rowLeft);
        changed.right = std::max(changed.right, rowRight);
        changed.top = std::min<LONG>(changed.top, outTop);
        // Rows go downwards, so the latest bottom is also the greatest.
        changed.bottom = outBottom;
    }
    return changed.right > changed.left ? changed : nothing;
}

RECT PictureCopier::Copy(const PixelRows& source, POINT origin, const PictureFit& fit,
                         const PixelRows& output, const RECT& requested, bool whole,
                         const ChangedRows* rows)
{
    // Cleared before any return, so that WrittenParts does not report pieces of an earlier copy.
    mParts.clear();
    // Limited by the fit's output size as well as the real one, since the column map is only
    // fit.outputWidth entries long.
    const RECT area = {std::max<LONG>(requested.left, 0), std::max<LONG>(requested.top, 0),
                       std::min<LONG>(requested.right, std::min(output.width, fit.outputWidth)),
                       std::min<LONG>(requested.bottom, std::min(output.height, fit.outputHeight))};
    if (area.right <= area.left || area.bottom <= area.top || !source.bits || !output.bits)
        return RECT{0, 0, 0, 0};
    const bool source565 = source.bitsPerPixel == 16 && HasMasks(source, 0xF800, 0x7E0, 0x1F);
    const bool source555 = source.bitsPerPixel == 16 && HasMasks(source, 0x7C00, 0x3E0, 0x1F);
    const bool source888 = source.bitsPerPixel == 32 && HasMasks(source, 0xff0000, 0xff00, 0xff);
    // Whole pictures in 8-bit channels: the pixels shown are kept, and most of a frame is as
    // it was.
    const bool keeps = (source565 || source555 || (source888 && WordAligned(source))) &&
                       output.bitsPerPixel == 32 && HasMasks(output, 0xff0000, 0xff00, 0xff) &&
                       WordAligned(output) && !fit.IsEmpty() && origin.x >= 0 && origin.y >= 0 &&
                       origin.x + fit.pictureWidth <= source.width &&
                       origin.y + fit.pictureHeight <= source.height;
    Shown now;
    now.bits = output.bits;
    now.pitch = output.pitch;
    now.width = output.width;
    now.height = output.height;
    now.alpha = output.alphaMask;
    now.sourceBits = source.bitsPerPixel;
    now.sourceRed = source.redMask;
    now.origin = origin;
    now.fit = fit;
    // Unscaled and in the same layout the output holds the picture's own pixels: it is what a
    // frame is compared with, and nothing needs keeping.
    const bool sameLayout = keeps && source888 && fit.IsIdentity() && output.alphaMask == 0;
    // In the same layout the output is its own record, so mKnown is not asked. Otherwise the
    // record must be valid and made under exactly the present conditions.
    if (!whole && (sameLayout || (keeps && mKnown && now == mShown)))
        return CopyChanges(source, origin, fit, output, area, sameLayout, rows);
    // Dropped before writing: a full write of only a part of the output would leave mKept behind
    // what is shown. The record becomes valid again only at the end, after the entire output was
    // written.
    Forget();
    mParts.push_back(area);

    // Unscaled and in the same layout: whole rows of the picture copied as they are.
    if (fit.IsIdentity() && source888 && output.bitsPerPixel == 32 &&
        HasMasks(output, 0xff0000, 0xff00, 0xff) && output.alphaMask == 0)
    {
        // The output columns that have a source column. With origin.x = -10, a source 100 wide and
        // an area from 0 to 200, they are 10 to 110, and the columns on both sides are cleared.
        const LONG left = std::max<LONG>(area.left, -origin.x);
        const LONG right = std::min<LONG>(area.right, source.width - origin.x);
        for (int32_t y = area.top; y < area.bottom; ++y)
        {
            uint8_t* out = output.Row(y);
            const int32_t sourceY = origin.y + y;
            // The test for right <= left also protects the sizes below, where a negative
            // difference cast to size_t would become huge.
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
    }
    else
    {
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
    }

    // All of the output written: from here on it shows the picture's pixels as they are now.
    if (keeps && !sameLayout && area.left == 0 && area.top == 0 && area.right == output.width &&
        area.bottom == output.height)
    {
        const int32_t bytes = source.bitsPerPixel / 8;
        // The same row length as keptPitch in CopyChanges. The bytes are stored unconverted, so
        // that later frames can be compared without widening them first.
        const size_t rowBytes = static_cast<size_t>(fit.pictureWidth) * bytes;
        mKept.resize(rowBytes * static_cast<size_t>(fit.pictureHeight));
        for (int32_t y = 0; y < fit.pictureHeight; ++y)
            std::memcpy(mKept.data() + static_cast<size_t>(y) * rowBytes,
                        source.Row(origin.y + y) + static_cast<size_t>(origin.x) * bytes, rowBytes);
        mShown = now;
        mKnown = true;
    }
    return area;
}

} // namespace Platform
