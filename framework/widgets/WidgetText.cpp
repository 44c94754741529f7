/*
 * Draws single lines centred in the widget and numbers cut from an image of digits. MeasureLine
 * supplies the sizes from the context's font, and the line helpers return the rectangle they
 * covered. Here y is the baseline, so the rectangle starts one ascent higher.
 */
#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Widget.h"

#include <algorithm>
#include <cstdlib>

// Text and number drawing helpers, all in the context's current font.

namespace Vela
{

namespace
{

struct LineMetrics
{
    int32_t mWidth = 0;
    int32_t mAscent = 0;
    int32_t mHeight = 0;
};

// A context without a font draws no text; it then measures as empty.
LineMetrics MeasureLine(Graphics* g, const std::string& text)
{
    LineMetrics metrics;
    Font* font = g->GetFont();
    if (font != nullptr)
    {
        metrics.mWidth = font->StringWidth(text);
        metrics.mAscent = font->GetAscent();
        metrics.mHeight = font->GetHeight();
    }
    return metrics;
}

} // namespace

Rect Widget::WriteCenteredLine(Graphics* g, int32_t y, const std::string& text)
{
    LineMetrics metrics = MeasureLine(g, text);
    // A 50 wide line in a 200 wide widget starts at 75. A line wider than the widget gets a
    // negative x and sticks out on both sides.
    int32_t x = (mWidth - metrics.mWidth) / 2;
    g->DrawString(text, x, y);
    return Rect(x, y - metrics.mAscent, metrics.mWidth, metrics.mHeight);
}

Rect Widget::WriteCenteredLineShadowed(Graphics* g, int32_t y, const std::string& text,
                                       const Color& textColor, const Color& shadowColor,
                                       int32_t shadowOffsetX, int32_t shadowOffsetY)
{
    LineMetrics metrics = MeasureLine(g, text);
    int32_t x = (mWidth - metrics.mWidth) / 2;
    // The shadow goes first so that the text covers it. The context is left with the text colour
    // set.
    g->SetColor(shadowColor);
    g->DrawString(text, x + shadowOffsetX, y + shadowOffsetY);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    // Covers text and shadow together: offsets of -2 and 3 move the left edge by -2, leave the top
    // alone, and add 2 to the width and 3 to the height.
    return Rect(x + std::min(shadowOffsetX, 0), y + std::min(shadowOffsetY, 0) - metrics.mAscent,
                metrics.mWidth + std::abs(shadowOffsetX),
                metrics.mHeight + std::abs(shadowOffsetY));
}

int32_t Widget::GetNumDigits(int32_t number)
{
    // 64-bit so that the power above 10^9 does not overflow.
    int32_t digits = 1;
    // For 1000 the powers 10, 100 and 1000 each add a digit, giving 4. Numbers below 10, zero
    // included, answer 1.
    for (int64_t power = 10; number >= power; power *= 10)
        ++digits;
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int32_t number, int32_t x, int32_t y,
                                  Image* numberStrip, int32_t spacing)
{
    // A negative number shows its digits without the sign.
    const int64_t value = number < 0 ? -static_cast<int64_t>(number) : number;
    // The strip holds the digits 0 to 9 side by side in cells of equal width.
    int32_t cellWidth = numberStrip->GetWidth() / 10;
    int64_t divisor = 1;
    // Finds the highest place: 507 stops at 100 and yields 5, 0 and 7. Zero keeps the divisor at 1
    // and draws one digit.
    while (value / divisor >= 10)
        divisor *= 10;
    int32_t offset = 0;
    for (; divisor > 0; divisor /= 10)
    {
        int32_t digit = static_cast<int32_t>((value / divisor) % 10);
        Graphics cellGraphics(*g);
        cellGraphics.ClipRect(x + offset, y, cellWidth, numberStrip->GetHeight());
        // The strip is shifted left until the wanted digit lies in the clipped cell. With 12 wide
        // cells a 7 shifts it by 84.
        cellGraphics.DrawImage(numberStrip, x + offset - cellWidth * digit, y);
        offset += cellWidth + spacing;
    }
}

} // namespace Vela
