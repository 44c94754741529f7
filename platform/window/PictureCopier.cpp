#include "platform/window/PictureCopier.h"

#include "platform/desktop/PixelConverter.h"
#include "platform/desktop/PixelWidening.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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

// A whole row of 16-bit pixels as Read565 or Read555 reads them, with alpha added: one
// plain loop over the row, which the compiler turns into vector code (the rows never overlap;
// kept out of line so that the promise holds where it is compiled).
template <bool Is565>
[[gnu::noinline]] void WidenRow(const uint8_t* __restrict in, uint32_t* __restrict out,
                                int32_t count, uint32_t alpha)
{
    for (int32_t x = 0; x < count; ++x)
    {
        uint16_t p;
        std::memcpy(&p, in + static_cast<size_t>(x) * 2, 2);
        out[x] = (Is565 ? PixelWidening::Rgb565(p) : PixelWidening::Rgb555(p)) | alpha;
    }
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

void PictureCopier::Copy(const PixelRows& source, POINT origin, const PictureFit& fit,
                         const PixelRows& output, const RECT& requested)
{
    const RECT area = {std::max<LONG>(requested.left, 0), std::max<LONG>(requested.top, 0),
                       std::min<LONG>(requested.right, std::min(output.width, fit.outputWidth)),
                       std::min<LONG>(requested.bottom, std::min(output.height, fit.outputHeight))};
    if (area.right <= area.left || area.bottom <= area.top || !source.bits || !output.bits)
        return;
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
        return;
    }
    MapColumns(source, origin, fit);
    if (source888)
        CopyWith(source, origin, fit, output, area, mColumns, Read888(), mWideRow);
    else if (source.bitsPerPixel == 16 && HasMasks(source, 0xF800, 0x7E0, 0x1F))
        CopyWith(source, origin, fit, output, area, mColumns, Read565(), mWideRow);
    else if (source.bitsPerPixel == 16 && HasMasks(source, 0x7C00, 0x3E0, 0x1F))
        CopyWith(source, origin, fit, output, area, mColumns, Read555(), mWideRow);
    else if (source.bitsPerPixel == 16 || source.bitsPerPixel == 32)
        CopyWith(source, origin, fit, output, area, mColumns,
                 ReadAny{PixelConverter(source.redMask, source.greenMask, source.blueMask),
                         source.bitsPerPixel / 8},
                 mWideRow);
}

} // namespace Platform
