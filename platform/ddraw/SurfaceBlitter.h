#pragma once

#include "platform/ddraw/PixelBuffer.h"
#include "platform/desktop/ChangedRows.h"

namespace Platform
{

// Copies, stretches (nearest pixel) and fills rectangles of surface memory. Rectangles must
// lie inside their surfaces, unless a clip rectangle is given, which cuts the destination
// (and the matching part of the source) instead. Callers hold the buffers' mutexes.
class SurfaceBlitter
{
public:
    // Changes, when given, get the part of the destination written. Which of its pixels
    // really changed is found once, where the screen's picture is presented.
    static HRESULT Copy(PixelBuffer& dest, const RECT& destRect, PixelBuffer& source,
                        const RECT& sourceRect, const DDCOLORKEY* sourceKey, const RECT* clip,
                        ChangedRows* changes = nullptr);
    static HRESULT Fill(PixelBuffer& dest, const RECT& destRect, uint32_t value, const RECT* clip);

    static bool Empty(const RECT& rect)
    {
        return rect.right <= rect.left || rect.bottom <= rect.top;
    }
    static bool Inside(const RECT& rect, int32_t width, int32_t height)
    {
        return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height;
    }
    // The part of destRect a blit writes: inside the clip and the surface when clipped, else
    // the whole rectangle, which must lie inside it (false with the failure otherwise).
    static bool Visible(const PixelBuffer& dest, const RECT& destRect, const RECT* clip,
                        RECT* visible, HRESULT* failure);
};

} // namespace Platform
