/*
 * Writes one colour, or zero, into a rectangle clipped to the image, row by row, and then reports
 * the clipped area as changed.
 */
#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/ImageClipping.h"
#include "framework/graphics/PixelKernels.h"

#include <algorithm>

namespace Vela
{

void MemoryImage::FillRect(const Rect& rect, const Color& color, int32_t)
{
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    const Rect area = ImageClipping::InsideImage(rect, mWidth, mHeight);
    const uint32_t packed = color.ToInt();
    const uint32_t alpha = packed >> 24;
    // A fill always blends normally, whatever the draw mode.
    const FillRowFn blend = FastPixelKernels().mFillBlend;
    // Alpha 0 ends the loop before its first row, yet the area is still noted as changed below.
    for (int32_t y = 0; y < area.mHeight && alpha != 0; ++y)
    {
        uint32_t* row = bits + static_cast<int64_t>(area.mY + y) * mWidth + area.mX;
        // An opaque colour needs nothing from the destination, so its word is stored as it is,
        // alpha included.
        if (alpha == 255)
            std::fill(row, row + area.mWidth, packed);
        else
            blend(row, area.mWidth, packed);
    }
    NoteAreaChanged(area);
}

void MemoryImage::ClearRect(const Rect& rect)
{
    uint32_t* bits = GetBits();
    if (!bits)
        return;
    const Rect area = ImageClipping::InsideImage(rect, mWidth, mHeight);
    for (int32_t y = 0; y < area.mHeight; ++y)
    {
        uint32_t* row = bits + static_cast<int64_t>(area.mY + y) * mWidth + area.mX;
        // Zero replaces the pixel, alpha too, so the area becomes transparent instead of being
        // blended.
        std::fill(row, row + area.mWidth, 0u);
    }
    NoteAreaChanged(area);
}

} // namespace Vela
