/*
 * Measures a run of text by adding up the advances of its glyphs.
 */
#include "platform/gdi/TextMeasure.h"

#include "platform/gdi/SizedFont.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Gdi
{
int32_t TextWidth(SizedFont* font, const char* text, size_t length)
{
    if (font == nullptr || length == 0)
    {
        return 0;
    }
    std::vector<const Glyph*> glyphs;
    font->GetGlyphs(text, length, glyphs);
    // Summed in 64 bits and capped on return, so a very long run cannot wrap to a negative width.
    int64_t width = 0;
    for (const Glyph* glyph : glyphs)
    {
        width += glyph->advance;
    }
    return static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max()));
}
} // namespace Gdi
