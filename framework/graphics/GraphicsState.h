#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Vela
{

class Font;
class Image;

// Everything a drawing context saves and restores.
class GraphicsState
{
public:
    Image* mDestImage = nullptr; // never null in a Graphics
    float mTransX = 0;
    float mTransY = 0;
    Rect mClipRect; // in destination pixels, already translated
    Color mColor;
    Font* mFont = nullptr; // not owned; null draws no text
    int32_t mDrawMode = 0;
    // Image draws are modulated by the current colour, else by opaque white.
    bool mColorizeImages = false;
    bool mFastStretch = false;
    // Text interprets ^RRGGBB^ colour changes.
    bool mWriteColoredString = true;
    // Smoothing of matrix draws.
    bool mLinearBlend = false;

    void CopyState(const GraphicsState& other) { *this = other; }
};

} // namespace Vela
