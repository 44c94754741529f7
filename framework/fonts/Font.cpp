/*
 * Supplies the defaults a font gets without overriding: strings measure 0, both character widths
 * reduce to StringWidth, and drawing does nothing.
 */
#include "framework/fonts/Font.h"

namespace Vela
{

int32_t Font::StringWidth(const std::string&)
{
    return 0;
}

int32_t Font::CharWidth(char character)
{
    return StringWidth(std::string(1, character));
}

int32_t Font::CharWidthKern(char character, char)
{
    return CharWidth(character);
}

void Font::DrawString(Graphics*, int32_t, int32_t, const std::string&, const Color&, const Rect&) {}

} // namespace Vela
