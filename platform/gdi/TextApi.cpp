/*
 * Answers the text calls on an HDC: font metrics, text extents and drawing. Each call turns the
 * handle into a DeviceContext, rejects bad arguments and then works from the font selected into
 * that context. Widths come from TextWidth, line splitting from TextLayout and pixels from
 * TextPainter, so a rectangle measured with DT_CALCRECT rests on the same numbers as the drawing
 * that follows. A context without a font or pixels is no error when drawing: the call writes
 * nothing and still reports its normal result.
 */
#include "platform/gdi/TextApi.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontObject.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/SizedFont.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextMeasure.h"
#include "platform/gdi/TextPainter.h"

#include <cstring>

using Gdi::DeviceContext;
using Gdi::HandleTable;
using Gdi::SizedFont;

namespace
{
// Gives null both when no font is selected and when the selected one has no sized form, so callers
// need a single test.
SizedFont* SizedFontOf(const DeviceContext& context)
{
    const Gdi::FontObject* font = context.SelectedFont();
    return font != nullptr ? font->Sized() : nullptr;
}

int32_t CellHeight(const DeviceContext& context)
{
    const SizedFont* sized = SizedFontOf(context);
    return sized != nullptr ? sized->Metrics().height : 0;
}

// Right and bottom edges are exclusive, so equal edges hold no pixel, and crossed edges left by an
// intersection count as empty too.
bool IsEmpty(const RECT& area)
{
    return area.left >= area.right || area.top >= area.bottom;
}
} // namespace

BOOL GetTextMetricsA(HDC context, LPTEXTMETRICA metrics)
{
    const DeviceContext* found = HandleTable::Instance().FindContext(context);
    if (found == nullptr || metrics == nullptr)
    {
        return FALSE;
    }
    const Gdi::FontObject* font = found->SelectedFont();
    const SizedFont* sized = SizedFontOf(*found);
    // Without a usable font the output is zeroed before failing, so a caller that ignores the
    // result reads zeros and not stale memory.
    if (font == nullptr || sized == nullptr)
    {
        *metrics = TEXTMETRICA{};
        return FALSE;
    }
    const Gdi::ScaledMetrics& scaled = sized->Metrics();
    const LOGFONTA& logFont = font->LogFont();
    // Built in a zeroed local, so members not assigned below come out as zero.
    TEXTMETRICA result{};
    result.tmHeight = scaled.height;
    result.tmAscent = scaled.ascent;
    result.tmDescent = scaled.descent;
    result.tmInternalLeading = scaled.internalLeading;
    result.tmExternalLeading = scaled.externalLeading;
    result.tmAveCharWidth = scaled.averageCharWidth;
    result.tmMaxCharWidth = scaled.maxCharWidth;
    result.tmWeight = font->IsBold() ? FW_BOLD : FW_NORMAL;
    result.tmDigitizedAspectX = found->DeviceCaps(LOGPIXELSX);
    result.tmDigitizedAspectY = found->DeviceCaps(LOGPIXELSY);
    result.tmFirstChar = 0x20;
    result.tmLastChar = 0xFF;
    result.tmDefaultChar = 0x1F;
    result.tmBreakChar = 0x20;
    result.tmItalic = font->IsItalic() ? 1 : 0;
    result.tmUnderlined = font->IsUnderlined() ? 1 : 0;
    result.tmStruckOut = font->IsStruckOut() ? 1 : 0;
    // In GDI the TMPF_FIXED_PITCH bit has an inverted sense: when set, it means variable pitch.
    // The same value is reported for every font.
    result.tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
    // DEFAULT_CHARSET is a request and not a real character set, so it is reported as ANSI; other
    // values pass through.
    result.tmCharSet = logFont.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont.lfCharSet;
    *metrics = result;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC context, LPCSTR text, int32_t count, LPSIZE size)
{
    const DeviceContext* found = HandleTable::Instance().FindContext(context);
    // Null text is accepted only with a count of 0. Negative counts must be refused before the
    // cast to size_t, which would turn -1 into a huge length.
    if (found == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
    {
        return FALSE;
    }
    size->cx = Gdi::TextWidth(SizedFontOf(*found), text, static_cast<size_t>(count));
    // Does not depend on the text: a count of 0 gives a width of 0 but still the full cell height.
    size->cy = CellHeight(*found);
    return TRUE;
}

BOOL TextOutA(HDC context, int32_t x, int32_t y, LPCSTR text, int32_t count)
{
    DeviceContext* found = HandleTable::Instance().FindContext(context);
    if (found == nullptr || count < 0 || (text == nullptr && count > 0))
    {
        return FALSE;
    }
    const Gdi::FontObject* font = found->SelectedFont();
    Gdi::SurfacePixels* pixels = found->Pixels();
    const RECT area = found->DrawableArea();
    // Having nothing to draw counts as success. The count test also keeps a null text, legal with
    // a count of 0, from reaching the painter.
    if (font == nullptr || pixels == nullptr || IsEmpty(area) || count == 0)
    {
        return TRUE;
    }
    Gdi::TextPainter painter(*found, *pixels, area);
    painter.DrawRun(*font, x, y, text, static_cast<size_t>(count));
    return TRUE;
}

int32_t DrawTextA(HDC context, LPCSTR text, int32_t count, LPRECT rect, UINT format)
{
    // DrawTextExA only reads the characters, so casting away const here leads to no write.
    return DrawTextExA(context, const_cast<LPSTR>(text), count, rect, format, nullptr);
}

int32_t DrawTextExA(HDC context, LPSTR text, int32_t count, LPRECT rect, UINT format,
                    LPDRAWTEXTPARAMS params)
{
    DeviceContext* found = HandleTable::Instance().FindContext(context);
    // -1 is the one negative count allowed. Null text passes only with a count of exactly 0, so
    // the strlen below never receives null.
    if (found == nullptr || rect == nullptr || count < -1 || (text == nullptr && count != 0))
    {
        return 0;
    }
    if (params != nullptr && params->cbSize != sizeof(DRAWTEXTPARAMS))
    {
        return 0;
    }
    const size_t length = count == -1 ? std::strlen(text) : static_cast<size_t>(count);
    SizedFont* sized = SizedFontOf(*found);
    const int32_t leftMargin = params != nullptr ? params->iLeftMargin : 0;
    const int32_t rightMargin = params != nullptr ? params->iRightMargin : 0;
    // The distance from one line's top to the next. A cell of 16 with an external leading of 3
    // gives 19 with DT_EXTERNALLEADING and 16 without.
    const int32_t lineHeight =
        sized == nullptr
            ? 0
            : sized->Metrics().height +
                  ((format & DT_EXTERNALLEADING) != 0 ? sized->Metrics().externalLeading : 0);
    // Width between the margins, used for wrapping and centring: edges 10 and 210 with margins of
    // 5 leave 190. It goes negative when the margins exceed the rectangle.
    const int32_t available = rect->right - rect->left - leftMargin - rightMargin;

    const Gdi::TextLayout layout(text, length, format, available,
                                 [sized](const std::string& line)
                                 { return Gdi::TextWidth(sized, line.data(), line.size()); });
    const auto lineCount = static_cast<int32_t>(layout.Lines().size());
    const int32_t textHeight = lineCount * lineHeight;
    if (params != nullptr)
    {
        params->uiLengthDrawn = static_cast<UINT>(length);
    }

    // Measuring returns before anything is drawn, and leaves left and top alone. With left 10,
    // margins of 5 and a widest line of 80, right becomes 100.
    if ((format & DT_CALCRECT) != 0)
    {
        rect->right = rect->left + leftMargin + layout.Width() + rightMargin;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    int32_t top = rect->top;
    // Vertical alignment applies only to single-line text, and centring wins if both flags are
    // set. With top 10, bottom 50 and a line height of 16, the text starts at 10 + (40 - 16) / 2 =
    // 22.
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
    {
        top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    }
    else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
    {
        top = rect->bottom - lineHeight;
    }
    // For vertically aligned text the result runs from the rectangle's top to the bottom of the
    // text: 22 + 16 - 10 = 28 in the example above.
    const int32_t result = (format & (DT_VCENTER | DT_BOTTOM)) != 0 && (format & DT_SINGLELINE) != 0
                               ? top + textHeight - rect->top
                               : textHeight;

    const Gdi::FontObject* font = found->SelectedFont();
    Gdi::SurfacePixels* pixels = found->Pixels();
    // DT_NOCLIP lifts only the limit of the caller's rectangle; the context's drawable area still
    // applies.
    const RECT area =
        (format & DT_NOCLIP) != 0 ? found->DrawableArea() : found->DrawableAreaWithin(*rect);
    if (font == nullptr || sized == nullptr || pixels == nullptr || IsEmpty(area))
    {
        return result;
    }
    Gdi::TextPainter painter(*found, *pixels, area);
    int32_t lineTop = top;
    for (const Gdi::TextLayout::Line& line : layout.Lines())
    {
        int32_t left = rect->left + leftMargin;
        if ((format & DT_CENTER) != 0)
        {
            left += (available - line.width) / 2;
        }
        else if ((format & DT_RIGHT) != 0)
        {
            left = rect->right - rightMargin - line.width;
        }
        painter.DrawRun(*font, left, lineTop, line.text.data(), line.text.size());
        if (line.shortcut >= 0)
        {
            // The bar starts after the width of the text before the shortcut and is as wide as
            // that one character. For "E&xit" the shortcut is 1, so "E" gives the offset and "x"
            // the width.
            const auto shortcut = static_cast<size_t>(line.shortcut);
            const int32_t before = Gdi::TextWidth(sized, line.text.data(), shortcut);
            const int32_t width = Gdi::TextWidth(sized, line.text.data() + shortcut, 1);
            painter.DrawBar(static_cast<int64_t>(left) + before,
                            static_cast<int64_t>(lineTop) + sized->Metrics().ascent +
                                sized->Metrics().underlineOffset,
                            width, sized->Metrics().underlineThickness);
        }
        lineTop += lineHeight;
    }
    return result;
}
