/*
 * Paints shapes into an image held in memory and saves it as PNG: FillRect passes its pixels one
 * by one to Blend, which either overwrites a pixel or mixes into it through Mix.
 */
#include "tools/datagen/Canvas.h"

#include "framework/graphics/ImageLibPNGWriter.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

Canvas::Canvas(int32_t width, int32_t height)
{
    mImage.Create(width, height);
}

// Works channel by channel, alpha included; t has to stay within 0 to 1, or a channel could leave
// its byte and spill into its neighbours.
uint32_t Canvas::Mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 32; shift += 8)
    {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

void Canvas::Blend(int32_t x, int32_t y, uint32_t color)
{
    if (x < 0 || y < 0 || x >= mImage.mWidth || y >= mImage.mHeight)
        return;
    uint32_t& pixel = mImage.mBits[y * mImage.mWidth + x];
    const uint32_t alpha = color >> 24;
    if (alpha == 255 || (pixel >> 24) == 0)
    {
        pixel = color;
        return;
    }
    // Over an opaque or translucent pixel: colour mixed, alpha added.
    const uint32_t under = pixel >> 24;
    // Alpha 128 over alpha 128 gives 128 + 128 * 127 / 255 = 191; over an opaque pixel the sum is
    // 255 again.
    const uint32_t outAlpha = alpha + under * (255 - alpha) / 255;
    uint32_t mixed = Mix(pixel, color, alpha / 255.0) & 0x00FFFFFF;
    pixel = outAlpha << 24 | mixed;
}

void Canvas::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color)
{
    for (int32_t j = std::max(0, y); j < std::min(mImage.mHeight, y + height); ++j)
    {
        for (int32_t i = std::max(0, x); i < std::min(mImage.mWidth, x + width); ++i)
            Blend(i, j, color);
    }
}

bool Canvas::WritePng(const std::string& path) const
{
    return Vela::ImageLib::WritePNGImage(path, &mImage);
}

} // namespace DataGen
