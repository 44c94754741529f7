#pragma once

#include "framework/fonts/ImageFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

namespace Vela::Fuzz
{

// Measures and draws with the font the way widgets do: through a translated
// context into a small image, with every glyph's place listed.
inline void UseFont(ImageFont& font)
{
    static const char* const kTexts[] = {"AB C", "", "\x01\xff\x80 AAAA BBBB", "BA"};
    MemoryImage image(&App());
    std::vector<uint32_t> clear(32 * 16, 0);
    image.SetBits(clear.data(), 32, 16);
    Graphics graphics(&image);
    graphics.Translate(5, -3);
    for (const char* text : kTexts)
    {
        (void)font.StringWidth(text);
        std::vector<Rect> rects;
        int32_t width = 0;
        font.DrawStringEx(&graphics, 2, 12, text, Color::White, Rect(0, 0, 32, 16), &rects, &width);
        graphics.DrawString(text, -7, 30);
    }
    (void)font.GetAscent();
    (void)font.GetHeight();
    (void)font.GetDefine("A");
}

} // namespace Vela::Fuzz
