#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/StillPicture.h"

#include <cstdint>

namespace Vela
{

class Graphics;
class MemoryImage;

// One cel of a picture drawn at a whole position, unturned: what a grid bird draws, listed so
// that a frame can tell whether the grid looks as it did.
struct PlainBlit
{
    MemoryImage* mImage = nullptr;
    int32_t mX = 0;
    int32_t mY = 0;
    Rect mCel;
    bool mMirror = false;
    // Tinted by the colour (which the graphics keep as their colour afterwards), else drawn as
    // the graphics draw images.
    bool mColorize = false;
    Color mColor;

    void Draw(Graphics* g) const;
    // Every value the drawing reads, the picture's changes among them.
    void AddState(StillPicture::State& state) const;
    // The pixels it may touch, in the graphics' own coordinates.
    Rect Area() const { return Rect(mX, mY, mCel.mWidth, mCel.mHeight); }
};

} // namespace Vela
