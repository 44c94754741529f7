#pragma once

#include "framework/graphics/Rect.h"

#include <algorithm>
#include <cstdint>

// Bounds guards of the software drawing code. Callers (Graphics) clip already;
// these only keep a wrong rectangle from reaching outside the pixel arrays.
namespace Vela::ImageClipping
{

// The part of rect inside a width x height image; empty when they do not meet.
inline Rect InsideImage(const Rect& rect, int32_t width, int32_t height)
{
    const int64_t left = std::max<int64_t>(rect.mX, 0);
    const int64_t top = std::max<int64_t>(rect.mY, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(rect.mX) + rect.mWidth, width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(rect.mY) + rect.mHeight, height);
    if (right <= left || bottom <= top)
        return Rect();
    return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
}

// Narrows a blit of srcRect to (x, y) so that both the source window and the
// destination window lie inside their images; false when nothing is left.
inline bool ClipBlit(int32_t& x, int32_t& y, Rect& srcRect, int32_t srcWidth, int32_t srcHeight,
                     int32_t destWidth, int32_t destHeight)
{
    const Rect source = InsideImage(srcRect, srcWidth, srcHeight);
    int64_t destX = static_cast<int64_t>(x) + (source.mX - srcRect.mX);
    int64_t destY = static_cast<int64_t>(y) + (source.mY - srcRect.mY);
    const int64_t left = std::max<int64_t>(destX, 0);
    const int64_t top = std::max<int64_t>(destY, 0);
    const int64_t right = std::min<int64_t>(destX + source.mWidth, destWidth);
    const int64_t bottom = std::min<int64_t>(destY + source.mHeight, destHeight);
    if (right <= left || bottom <= top)
        return false;
    srcRect = Rect(static_cast<int32_t>(source.mX + (left - destX)),
                   static_cast<int32_t>(source.mY + (top - destY)),
                   static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
    return true;
}

} // namespace Vela::ImageClipping
