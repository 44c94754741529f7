#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vela
{

namespace
{

// Four accumulators of a stretched pixel, in the order blue, green, red, alpha.
struct Cell
{
    uint32_t channel[4] = {0, 0, 0, 0};

    void Add(uint32_t weight, uint32_t pixel)
    {
        for (int c = 0; c < 4; ++c)
            channel[c] += weight * ((pixel >> (8 * c)) & 0xff);
    }
    void Add(uint32_t weight, const Cell& other)
    {
        for (int c = 0; c < 4; ++c)
            channel[c] += weight * other.channel[c];
    }
};

// A grid of cells with a bounds-checked add: the pass positions are computed
// in floating point and must never reach outside the buffers.
class CellGrid
{
public:
    CellGrid(int32_t rows, int32_t columns)
        : mRows(rows), mColumns(columns), mCells(static_cast<size_t>(rows) * columns)
    {
    }
    Cell* Row(int32_t row) { return mCells.data() + static_cast<size_t>(row) * mColumns; }
    bool Has(int64_t row, int64_t column) const
    {
        return row >= 0 && row < mRows && column >= 0 && column < mColumns;
    }
    int32_t Columns() const { return mColumns; }

private:
    int32_t mRows;
    int32_t mColumns;
    std::vector<Cell> mCells;
};

} // namespace

void MemoryImage::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                             const Rect& clip, const Color& color, int32_t drawMode,
                             bool fastStretch)
{
    Rect clipped;
    FRect window;
    if (!ClipStretchRects(srcRect, ImageClipping::InsideImage(clip, mWidth, mHeight), destRect,
                          clipped, window))
        return;
    if (fastStretch)
        StretchBltFast(image, clipped, window, color, drawMode);
    else
        StretchBltSmooth(image, clipped, window, color, drawMode);
}

void MemoryImage::StretchBltFast(Image* image, const Rect& destRect, const FRect& window,
                                 const Color& color, int32_t)
{
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    const uint32_t* sourceBits = source->GetBits();
    uint32_t* bits = GetBits();
    if (!sourceBits || !bits || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return;
    // A colour other than white modulates as the coloured blits do: the
    // weight by the colour's alpha, the channels by its channels.
    const bool white = color == Color::White;
    const KernelColor kernelColor = KernelColor::FromPacked(color.ToInt(), GetSaturationTable());
    const double stepX = window.mWidth / destRect.mWidth;
    const double stepY = window.mHeight / destRect.mHeight;
    double sourceY = window.mY;
    for (int32_t i = 0; i < destRect.mHeight; ++i, sourceY += stepY)
    {
        // Sample positions are kept inside the source against rounding.
        const int64_t row =
            std::clamp<int64_t>(static_cast<int64_t>(sourceY), 0, source->mHeight - 1);
        const uint32_t* sourceRow = sourceBits + row * source->mWidth;
        uint32_t* destRow = bits + static_cast<int64_t>(destRect.mY + i) * mWidth + destRect.mX;
        double sourceX = window.mX;
        for (int32_t j = 0; j < destRect.mWidth; ++j, sourceX += stepX)
        {
            const int64_t column =
                std::clamp<int64_t>(static_cast<int64_t>(sourceX), 0, source->mWidth - 1);
            const uint32_t texel = sourceRow[column];
            if ((texel >> 24) == 0)
                continue;
            destRow[j] = white ? PixelMath::BlendOver(texel, destRow[j])
                               : PixelMath::BlendOverColored(texel, destRow[j], kernelColor);
        }
    }
    NoteBitsChanged();
}

void MemoryImage::StretchBltSmooth(Image* image, const Rect& destRect, const FRect& window,
                                   const Color&, int32_t)
{
    MemoryImage* source = dynamic_cast<MemoryImage*>(image);
    if (!source)
        return;
    // The source area: whole texels covering the window, inside the source.
    const int64_t areaX = std::max<int64_t>(static_cast<int64_t>(std::floor(window.mX)), 0);
    const int64_t areaY = std::max<int64_t>(static_cast<int64_t>(std::floor(window.mY)), 0);
    const int64_t columns = std::min<int64_t>(
        static_cast<int64_t>(std::ceil(window.mX - areaX + window.mWidth)), source->mWidth - areaX);
    const int64_t rows =
        std::min<int64_t>(static_cast<int64_t>(std::ceil(window.mY - areaY + window.mHeight)),
                          source->mHeight - areaY);
    if (columns < 1 || rows < 1 || destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return;
    const bool palettized = source->IsPalettized();
    const uint32_t* sourceBits = palettized ? nullptr : source->GetBits();
    uint32_t* bits = GetBits();
    if ((!palettized && !sourceBits) || !bits)
        return;
    auto texel = [&](int64_t column, int64_t row) -> uint32_t
    {
        const int64_t at = (areaY + row) * source->mWidth + areaX + column;
        return palettized ? source->mColorTable[source->mColorIndices[at]] : sourceBits[at];
    };

    const int32_t destWidth = destRect.mWidth;
    const int32_t destHeight = destRect.mHeight;
    // Cell and row 0 are guards; destination pixel j is cell j + 1.
    CellGrid across(static_cast<int32_t>(rows), destWidth + 4);
    CellGrid down(destHeight + 4, destWidth + 4);

    // Horizontal pass. Weights of 257 (and 256 below) for a fully covered
    // pixel make 255 come out as 255 after the final shift by 16.
    for (int64_t r = 0; r < rows; ++r)
    {
        Cell* cells = across.Row(static_cast<int32_t>(r));
        auto add = [&](int64_t cell, uint32_t weight, uint32_t pixel)
        {
            if (across.Has(r, cell))
                cells[cell].Add(weight, pixel);
        };
        if (destWidth <= window.mWidth)
        {
            const double g = destWidth / window.mWidth;
            for (int64_t i = 0; i < columns; ++i)
            {
                const double h = g * (areaX - window.mX) + 1 + g * static_cast<double>(i);
                const int64_t first = static_cast<int64_t>(h);
                const int64_t last = static_cast<int64_t>(h + g);
                const uint32_t pixel = texel(i, r);
                if (first == last)
                {
                    add(first, static_cast<uint32_t>(g * 257), pixel);
                }
                else
                {
                    add(first, static_cast<uint32_t>((last - h) * 257), pixel);
                    add(first + 1, static_cast<uint32_t>((g + h - last) * 257), pixel);
                }
            }
        }
        else
        {
            // A single destination column takes the position of the first texel.
            const double step = destWidth > 1 ? (window.mWidth - 1) / (destWidth - 1) : 0.0;
            for (int32_t i = 1; i <= destWidth; ++i)
            {
                const double o = step * (i - 1) + window.mX;
                const int64_t column = static_cast<int64_t>(o) - areaX;
                const double f = o - static_cast<int64_t>(o);
                const uint32_t g = static_cast<uint32_t>((1 - f) * 257);
                if (column < 0 || column >= columns)
                    continue;
                cells[i].Add(g, texel(column, r));
                if (column + 1 < columns)
                    cells[i].Add(257 - g, texel(column + 1, r));
            }
        }
    }

    // Vertical pass over whole rows of cells.
    const int32_t width = across.Columns();
    auto addRow = [&](int64_t target, uint32_t weight, int64_t from)
    {
        if (!down.Has(target, 0) || from < 0 || from >= rows)
            return;
        Cell* out = down.Row(static_cast<int32_t>(target));
        const Cell* in = across.Row(static_cast<int32_t>(from));
        for (int32_t c = 0; c < width; ++c)
            out[c].Add(weight, in[c]);
    };
    if (destHeight <= window.mHeight)
    {
        const double h = destHeight / window.mHeight;
        for (int64_t i = 0; i < rows; ++i)
        {
            const double o = h * (areaY - window.mY) + 1 + h * static_cast<double>(i);
            const int64_t first = static_cast<int64_t>(std::floor(o));
            const int64_t last = static_cast<int64_t>(std::floor(o + h));
            if (first == last)
            {
                addRow(first, static_cast<uint32_t>(h * 256), i);
            }
            else
            {
                addRow(first, static_cast<uint32_t>((last - o) * 256), i);
                addRow(last, static_cast<uint32_t>((o + h - last) * 256), i);
            }
        }
    }
    else
    {
        const double step = destHeight > 1 ? (window.mHeight - 1) / (destHeight - 1) : 0.0;
        for (int32_t i = 1; i <= destHeight; ++i)
        {
            const double q = (window.mY - static_cast<int64_t>(window.mY)) + step * (i - 1);
            const int64_t l = static_cast<int64_t>(q);
            const uint32_t k = static_cast<uint32_t>((1 - (q - l)) * 256);
            // Past the last row of the area, the row itself.
            if (l + 1 >= rows)
            {
                addRow(i, 256, l);
            }
            else
            {
                addRow(i, k, l);
                addRow(i, 256 - k, l + 1);
            }
        }
    }

    // Output: each accumulator >> 16, blended over the destination.
    for (int32_t i = 0; i < destHeight; ++i)
    {
        const Cell* cells = down.Row(i + 1);
        uint32_t* destRow = bits + static_cast<int64_t>(destRect.mY + i) * mWidth + destRect.mX;
        for (int32_t j = 0; j < destWidth; ++j)
        {
            const Cell& cell = cells[j + 1];
            const uint32_t sa = std::min<uint32_t>(cell.channel[3] >> 16, 255);
            if (sa == 0)
                continue;
            const uint32_t d = destRow[j];
            const uint32_t da = d >> 24;
            const uint32_t a = da + ((255 - da) * sa) / 255;
            const uint32_t w = (sa * 255) / a;
            auto mix = [&](int c)
            {
                const uint32_t s = std::min<uint32_t>(cell.channel[c] >> 16, 255);
                return ((((d >> (8 * c)) & 0xff) * (256 - w)) >> 8) + ((s * w) >> 8);
            };
            destRow[j] = PixelMath::Pack(a, mix(2), mix(1), mix(0));
        }
    }
    NoteBitsChanged();
}

} // namespace Vela
