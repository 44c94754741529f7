#pragma once

#include "platform/cursor/CursorImage.h"

#include <vector>

namespace Platform
{

// Writes a cursor file of one picture: 32 bits per pixel with alpha (and a mask of the pixels
// with alpha 0), or 1 bit per pixel in black and white (alpha below 128 is transparent,
// light pixels are white).
class CursorFileWriter
{
public:
    static std::vector<uint8_t> Write(const CursorImage& image, int32_t bitsPerPixel);
};

} // namespace Platform
