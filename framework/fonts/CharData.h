#pragma once

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Vela
{

// One character of a font layer: where its glyph is in the layer image,
// where it is drawn from the pen and baseline, its advance and kerning.
class CharData
{
public:
    Rect mImageRect;
    Point mOffset;
    // Pixels added between this character and the next, by the next's code.
    int8_t mKerningOffsets[256] = {};
    int32_t mWidth = 0;
    int32_t mOrder = 0;
};

} // namespace Vela
