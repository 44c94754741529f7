/*
 * Works out where blits land and which part of the source they need. Rotated and matrix blits are
 * mapped corner by corner and boxed; stretched ones are cut to the clip rectangle, and the cut is
 * carried back to the source by the scale of each axis. The functions keep no state between calls.
 */
#include "framework/graphics/BlitGeometry.h"

#include "framework/graphics/TransformMatrix3.h"
#include "framework/graphics/WrittenRows.h"

#include <algorithm>
#include <cmath>

namespace Vela
{

bool RotatedBltBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                      float centerX, float centerY, FRect& bounds)
{
    // The corners are mapped in single precision.
    const float a = static_cast<float>(angle);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float w = static_cast<float>(srcRect.mWidth);
    const float h = static_cast<float>(srcRect.mHeight);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // The first corner replaces these limits as long as coordinates stay within ten million.
    float minX = 10000000.0f, minY = 10000000.0f;
    float maxX = -10000000.0f, maxY = -10000000.0f;
    for (const auto& corner : corners)
    {
        const float px = corner[0] - centerX;
        const float py = corner[1] - centerY;
        // With y running down, a positive angle turns anticlockwise on the screen: a quarter turn
        // about the source's top left corner takes the corner (w, 0) to (x, y - w).
        const float mappedX = x + centerX + px * c + py * s;
        const float mappedY = y + centerY - px * s + py * c;
        minX = std::min(minX, mappedX);
        minY = std::min(minY, mappedY);
        maxX = std::max(maxX, mappedX);
        maxY = std::max(maxY, mappedY);
    }
    // Subtracting in double keeps the size from being rounded to single precision once more.
    bounds = FRect(minX, minY, static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY)
                 .Intersection(FRect(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
    return bounds.mWidth > 0 && bounds.mHeight > 0;
}

namespace
{

// Shared by the plain and mirrored forms, which differ only in the side that left is counted from.
// Take a source 10 wide at 0, stretched to 20 at 0 and clipped to start at 5: sx is 0.5 and 15
// columns remain, so the window is 10 + 0.5 * (15 - 20) = 7.5 wide. Plain, left is 5 and the
// window starts at 2.5; mirrored, left is 20 - 5 - 15 = 0 and it starts at 0.
bool ClipStretch(const Rect& srcRect, const Rect& clip, const Rect& destRect, bool mirror,
                 Rect& clipped, FRect& window)
{
    // Both sizes are divisors below; clipped and window are left untouched here.
    if (destRect.mWidth <= 0 || destRect.mHeight <= 0)
        return false;
    clipped = destRect.Intersection(clip);
    const double sx = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
    const double sy = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
    const double left =
        mirror ? static_cast<double>(destRect.mX) + destRect.mWidth - clipped.mX - clipped.mWidth
               : static_cast<double>(clipped.mX) - destRect.mX;
    window = FRect(srcRect.mX + sx * left, srcRect.mY + sy * (clipped.mY - destRect.mY),
                   srcRect.mWidth + sx * (clipped.mWidth - destRect.mWidth),
                   srcRect.mHeight + sy * (clipped.mHeight - destRect.mHeight));
    return window.mWidth > 0 && window.mHeight > 0;
}

} // namespace

bool ClipStretchRects(const Rect& srcRect, const Rect& clip, const Rect& destRect, Rect& clipped,
                      FRect& window)
{
    return ClipStretch(srcRect, clip, destRect, false, clipped, window);
}

bool ClipStretchRectsMirror(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                            Rect& clipped, FRect& window)
{
    return ClipStretch(srcRect, clip, destRect, true, clipped, window);
}

Rect MatrixBltArea(float x, float y, const TransformMatrix3& matrix, const Rect& srcRect)
{
    // Halved in floating point, so an odd width keeps its centre: 5 runs from -2.5 to 2.5.
    const float w = static_cast<float>(srcRect.mWidth) / 2;
    const float h = static_cast<float>(srcRect.mHeight) / 2;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (const float cornerX : {-w, w})
    {
        for (const float cornerY : {-h, h})
        {
            // The third component of 1 lets a translation held in the matrix take part.
            const Vector3 moved = matrix * Vector3{cornerX, cornerY, 1.0f};
            const double mappedX = double{moved.x} + x;
            const double mappedY = double{moved.y} + y;
            // The first corner sets all four limits, so the zeros they start with never widen the
            // area.
            left = first ? mappedX : std::min(left, mappedX);
            top = first ? mappedY : std::min(top, mappedY);
            right = first ? mappedX : std::max(right, mappedX);
            bottom = first ? mappedY : std::max(bottom, mappedY);
            first = false;
        }
    }
    return WrittenRows::Covering(left, top, right, bottom);
}

} // namespace Vela
