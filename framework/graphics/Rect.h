#pragma once

#include <cstdint>

namespace Vela
{

// Integer rectangle covering columns x..x+width-1 and rows y..y+height-1.
class Rect
{
public:
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

    Rect() = default;
    Rect(int32_t x, int32_t y, int32_t width, int32_t height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {
    }

    // Rectangles that do not meet give all zeros; rectangles that only touch
    // give a zero-sized rectangle at the touching position.
    Rect Intersection(const Rect& other) const;

    bool Contains(int32_t x, int32_t y) const
    {
        return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
    }

    bool operator==(const Rect& other) const
    {
        return mX == other.mX && mY == other.mY && mWidth == other.mWidth &&
               mHeight == other.mHeight;
    }
    bool operator!=(const Rect& other) const { return !(*this == other); }
};

} // namespace Vela
