#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Vela
{

class Image;

// One glyph of one layer waiting to be drawn, linked into its order bucket.
struct GlyphCommand
{
    Image* mImage = nullptr;
    int32_t mX = 0;
    int32_t mY = 0;
    Rect mSrcRect;
    // -1: leave the context's mode.
    int32_t mDrawMode = -1;
    Color mColor;
    GlyphCommand* mNext = nullptr;
};

} // namespace Vela
