/*
 * Draws glyph runs with their backgrounds and decoration bars into a surface, cut to one limiting
 * rectangle. DrawRun fills the background, blends the glyphs' coverage rows and then adds
 * underline and strikeout. Solid areas are cut in FillClipped and glyphs in DrawRun itself,
 * because SurfacePixels expects coordinates that are already clipped.
 */
#include "platform/gdi/TextPainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontObject.h"
#include "platform/gdi/SizedFont.h"
#include "platform/gdi/SurfacePixels.h"

#include <algorithm>
#include <vector>

namespace Gdi
{
// The context and pixels are held by reference and must outlive the painter; the limit is copied.
TextPainter::TextPainter(const DeviceContext& context, SurfacePixels& pixels, const RECT& limit)
    : mContext(context), mPixels(pixels), mLimit(limit)
{
}

void TextPainter::DrawRun(const FontObject& font, int32_t x, int32_t y, const char* text,
                          size_t length)
{
    SizedFont* sized = font.Sized();
    if (sized == nullptr)
    {
        return;
    }
    const ScaledMetrics& metrics = sized->Metrics();
    std::vector<const Glyph*> glyphs;
    sized->GetGlyphs(text, length, glyphs);
    int64_t width = 0;
    for (const Glyph* glyph : glyphs)
    {
        width += glyph->advance;
    }

    // The background must come before the glyphs, or it would cover them. It spans the summed
    // advances by the cell height.
    if (mContext.BkMode() == OPAQUE)
    {
        FillClipped(x, y, x + width, static_cast<int64_t>(y) + metrics.height, mContext.BkColor());
    }

    const COLORREF colour = mContext.TextColor();
    const int64_t baseline = static_cast<int64_t>(y) + metrics.ascent;
    int64_t pen = x;
    for (const Glyph* glyph : glyphs)
    {
        const int64_t glyphLeft = pen + glyph->left;
        // The glyph's top counts upwards from the baseline: baseline 20 and top 12 put the first
        // row at 8.
        const int64_t glyphTop = baseline - glyph->top;
        // Moves on before the clip test, so a glyph that is skipped still takes up its space.
        pen += glyph->advance;
        const int64_t first = std::max<int64_t>(glyphLeft, mLimit.left);
        const int64_t last = std::min<int64_t>(glyphLeft + glyph->width, mLimit.right);
        if (first >= last)
        {
            continue;
        }
        for (int32_t row = 0; row < glyph->rows; ++row)
        {
            const int64_t rowY = glyphTop + row;
            if (rowY < mLimit.top || rowY >= mLimit.bottom)
            {
                continue;
            }
            // Skips the columns cut off at the left. A glyph 8 wide at -3 with a limit starting at
            // 0 begins at coverage column 3 and blends 5 pixels.
            const uint8_t* coverage = glyph->coverage.data() +
                                      static_cast<size_t>(row) * glyph->width +
                                      static_cast<size_t>(first - glyphLeft);
            mPixels.BlendRow(static_cast<int32_t>(first), static_cast<int32_t>(rowY), coverage,
                             static_cast<int32_t>(last - first), colour);
        }
    }

    if (font.IsUnderlined())
    {
        DrawBar(x, baseline + metrics.underlineOffset, width, metrics.underlineThickness);
    }
    if (font.IsStruckOut())
    {
        DrawBar(x, baseline - metrics.strikeoutOffset, width, metrics.strikeoutThickness);
    }
}

void TextPainter::DrawBar(int64_t left, int64_t top, int64_t width, int64_t height)
{
    FillClipped(left, top, left + width, top + height, mContext.TextColor());
}

void TextPainter::FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom,
                              COLORREF colour)
{
    const RECT area{static_cast<LONG>(std::max<int64_t>(left, mLimit.left)),
                    static_cast<LONG>(std::max<int64_t>(top, mLimit.top)),
                    static_cast<LONG>(std::min<int64_t>(right, mLimit.right)),
                    static_cast<LONG>(std::min<int64_t>(bottom, mLimit.bottom))};
    // Where the area misses the limit the edges meet or cross, and nothing may be filled.
    if (area.left < area.right && area.top < area.bottom)
    {
        mPixels.Fill(area, colour);
    }
}
} // namespace Gdi
