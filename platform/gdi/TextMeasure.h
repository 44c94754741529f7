#pragma once

#include <cstddef>
#include <cstdint>

namespace Gdi
{
class SizedFont;

// The width of a run of text: the sum of its characters' advances, no kerning. Zero without
// a font.
int32_t TextWidth(SizedFont* font, const char* text, size_t length);
} // namespace Gdi
