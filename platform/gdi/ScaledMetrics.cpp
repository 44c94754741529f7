/*
 * Turns a typeface's design units into whole-pixel metrics for a requested height and width.
 * Compute settles the vertical scale first, then the horizontal one, and derives every other
 * measure from those two. Heights and line positions use the vertical scale, character widths the
 * horizontal one. Products are formed in 64 bits before dividing.
 */
#include "platform/gdi/ScaledMetrics.h"

#include <algorithm>
#include <cstdlib>

namespace Gdi
{
namespace
{
// The cell height used when a font asks for no particular size.
constexpr int32_t kDefaultCellHeight = 16;
// Sizes beyond this are clamped: glyph bitmaps of larger fonts would not fit any screen.
constexpr int32_t kMaxPixels = 2048;

// Rounds halves away from zero for a positive denominator. Integer division truncates, so
// negatives are mirrored: -5 / 2 gives -3, as 5 / 2 gives 3.
int64_t RoundedDivide(int64_t numerator, int64_t denominator)
{
    if (numerator >= 0)
    {
        return (numerator + denominator / 2) / denominator;
    }
    return -((-numerator + denominator / 2) / denominator);
}

// Font units to whole pixels at a 26.6 pixels-per-em scale.
int32_t ToPixels(int32_t units, int32_t em26, int32_t unitsPerEm)
{
    // The extra 64 removes the 26.6 fraction: 1000 units at em26 832 (13 pixels) and 2048 units
    // per em give 6.35, so 6.
    return static_cast<int32_t>(
        RoundedDivide(static_cast<int64_t>(units) * em26, static_cast<int64_t>(unitsPerEm) * 64));
}
} // namespace

ScaledMetrics ScaledMetrics::Compute(const DesignMetrics& design, int32_t requestedHeight,
                                     int32_t requestedWidth)
{
    ScaledMetrics metrics;
    const int32_t unitsPerEm = std::max(design.unitsPerEm, 1);
    // At least 1, as it is a divisor below.
    const int32_t cellUnits = std::max(design.ascender + design.descender, 1);

    int32_t cellHeight = 0;
    if (requestedHeight < 0)
    {
        // Widened before negating, because the lowest 32-bit value has no positive counterpart.
        const int64_t em = std::min<int64_t>(-static_cast<int64_t>(requestedHeight), kMaxPixels);
        metrics.emHeight26 = static_cast<int32_t>(em * 64);
    }
    else
    {
        cellHeight =
            requestedHeight == 0 ? kDefaultCellHeight : std::min(requestedHeight, kMaxPixels);
        // Finds the em whose ascent and descent fill the cell. With 2048 units per em and 2384
        // cell units, 16 pixels give 13.7, rounded to 14 and stored as 896.
        metrics.emHeight26 = static_cast<int32_t>(
            RoundedDivide(static_cast<int64_t>(cellHeight) * unitsPerEm, cellUnits) * 64);
    }
    metrics.emHeight26 = std::max(metrics.emHeight26, 64);

    metrics.emWidth26 = metrics.emHeight26;
    if (requestedWidth != 0 && design.averageCharWidth > 0)
    {
        const int64_t width =
            std::min<int64_t>(std::llabs(static_cast<int64_t>(requestedWidth)), kMaxPixels);
        // Solves for the em that yields the wanted average: width 8 with an average of 1024 in
        // 2048 units needs 16 pixels, stored as 1024.
        metrics.emWidth26 = static_cast<int32_t>(
            std::max<int64_t>(RoundedDivide(width * unitsPerEm, design.averageCharWidth) * 64, 64));
    }

    const int32_t em26 = metrics.emHeight26;
    metrics.ascent = ToPixels(design.ascender, em26, unitsPerEm);
    if (cellHeight > 0)
    {
        // A cell-height request gets exactly that height.
        metrics.ascent = std::min(metrics.ascent, cellHeight);
        // Takes the remainder, since rounding both parts separately could miss the requested
        // height by a pixel.
        metrics.descent = cellHeight - metrics.ascent;
    }
    else
    {
        metrics.descent = ToPixels(design.descender, em26, unitsPerEm);
    }
    metrics.height = metrics.ascent + metrics.descent;
    // The part of the cell beyond the em, never negative.
    metrics.internalLeading =
        std::max(0, metrics.height - static_cast<int32_t>(RoundedDivide(em26, 64)));
    metrics.externalLeading = std::max(0, ToPixels(design.lineGap, em26, unitsPerEm));

    const int32_t width26 = metrics.emWidth26;
    metrics.averageCharWidth = ToPixels(design.averageCharWidth, width26, unitsPerEm);
    metrics.maxCharWidth = ToPixels(design.maxAdvanceWidth, width26, unitsPerEm);

    metrics.underlineThickness = std::max(1, ToPixels(design.underlineThickness, em26, unitsPerEm));
    const int32_t underlineCentre = ToPixels(-design.underlinePosition, em26, unitsPerEm);
    // Moves from the line's centre to its first row, at least one row below the baseline.
    metrics.underlineOffset = std::max(1, underlineCentre - metrics.underlineThickness / 2);
    // Keep the line inside the cell, where opaque text paints its background.
    metrics.underlineOffset = std::max(
        0, std::min(metrics.underlineOffset, metrics.descent - metrics.underlineThickness));

    metrics.strikeoutThickness = std::max(1, ToPixels(design.strikeoutSize, em26, unitsPerEm));
    metrics.strikeoutOffset = ToPixels(design.strikeoutPosition, em26, unitsPerEm);
    if (metrics.strikeoutOffset <= 0)
    {
        // Without a usable design position, a third of the ascent is used: ascent 15 and thickness
        // 1 give 6.
        metrics.strikeoutOffset = metrics.ascent / 3 + metrics.strikeoutThickness;
    }
    return metrics;
}
} // namespace Gdi
