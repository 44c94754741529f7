#pragma once

#include "tools/datagen/art/Mask.h"

#include <cstdint>
#include <string>

namespace DataGen
{

// Lettering for the pictures (logos, signs): a line of text in a DejaVu face
// as coverage, with its kerning, to be filled, outlined and shaded like any
// other shape.
class TextArt
{
public:
    // The line with its baseline starting at origin; faces by file name
    // ("DejaVuSans-Bold.ttf"); empty when the face cannot be opened.
    static Mask Line(const std::string& face, int32_t pixels, const std::string& text, Vec2 origin,
                     int32_t clipWidth, int32_t clipHeight);
    static int32_t Width(const std::string& face, int32_t pixels, const std::string& text);
    // The largest size, at most pixels, at which the text fits the width.
    static int32_t Fit(const std::string& face, int32_t pixels, const std::string& text,
                       int32_t width);
};

} // namespace DataGen
