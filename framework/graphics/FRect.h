#pragma once

namespace Vela
{

// Rectangle in double precision.
class FRect
{
public:
    double mX = 0;
    double mY = 0;
    double mWidth = 0;
    double mHeight = 0;

    FRect() = default;
    FRect(double x, double y, double width, double height)
        : mX(x), mY(y), mWidth(width), mHeight(height)
    {
    }

    // As Rect::Intersection: a negative extent gives all zeros, a zero one does not.
    FRect Intersection(const FRect& other) const;

    bool operator==(const FRect& other) const
    {
        return mX == other.mX && mY == other.mY && mWidth == other.mWidth &&
               mHeight == other.mHeight;
    }
};

} // namespace Vela
