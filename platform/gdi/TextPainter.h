#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

namespace Gdi
{
class DeviceContext;
class FontObject;
class SurfacePixels;

// Draws runs of text into a context's pixels with the context's colours and background mode,
// writing only inside a limiting rectangle that lies within the surface.
class TextPainter
{
public:
    TextPainter(const DeviceContext& context, SurfacePixels& pixels, const RECT& limit);

    // The run's cell has its top-left corner at (x, y); the baseline is `ascent` rows below.
    void DrawRun(const FontObject& font, int32_t x, int32_t y, const char* text, size_t length);
    // A solid bar in the text colour, such as the line under a keyboard shortcut letter.
    void DrawBar(int64_t left, int64_t top, int64_t width, int64_t height);

private:
    void FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF colour);

    const DeviceContext& mContext;
    SurfacePixels& mPixels;
    RECT mLimit;
};
} // namespace Gdi
