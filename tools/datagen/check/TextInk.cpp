/*
 * Finds the pixels a text covers by drawing it in white on an off-screen image and scanning the
 * alpha of the result. Wrapped and Line each pass their own drawing call to Measure, with the
 * right and bottom edge they expect, so the canvas can be sized first. The canvas starts at 0,0,
 * so the box comes back in the caller's own coordinates.
 */
#include "tools/datagen/check/TextInk.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <functional>

namespace DataGen
{

namespace
{

// Writes on a clear canvas that reaches past the text's place by a line of
// the font each way, and finds the ink.
InkBox Measure(Vela::VelaAppBase* app, Vela::Font* font, int32_t right, int32_t bottom,
               const std::function<void(Vela::Graphics&)>& write)
{
    const int32_t margin = font->GetHeight() * 2;
    const int32_t width = std::max(right, 0) + margin;
    const int32_t height = std::max(bottom, 0) + margin;
    Vela::MemoryImage canvas(app);
    canvas.Create(width, height);
    {
        Vela::Graphics g(&canvas);
        g.SetFont(font);
        g.SetColor(Vela::Color(255, 255, 255));
        write(g);
    }
    const uint32_t* bits = canvas.GetBits();
    InkBox ink;
    // Left and top start past the last pixel and right and bottom at -1, so a canvas without ink
    // returns a box that is Empty().
    ink.left = width;
    ink.top = height;
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            if ((bits[y * width + x] >> 24) < 128)
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

} // namespace

InkBox TextInk::Wrapped(Vela::VelaAppBase* app, Vela::Font* font, const std::string& text,
                        int32_t x, int32_t y, int32_t width, int32_t height, int32_t lineSpacing,
                        int32_t justification)
{
    return Measure(
        app, font, x + width, y + height,
        [&](Vela::Graphics& g)
        { g.WriteWordWrapped(Vela::Rect(x, y, width, height), text, lineSpacing, justification); });
}

InkBox TextInk::Line(Vela::VelaAppBase* app, Vela::Font* font, const std::string& text, int32_t x,
                     int32_t y)
{
    return Measure(app, font, x + font->StringWidth(text), y,
                   [&](Vela::Graphics& g) { g.DrawString(text, x, y); });
}

// With y 100, an ascent of 20 and an ascent padding of 3, the baseline is 117.
int32_t TextInk::WrappedBaseline(Vela::Font* font, int32_t y)
{
    return y + font->GetAscent() - font->GetAscentPadding();
}

} // namespace DataGen
