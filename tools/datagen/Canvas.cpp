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

uint32_t Canvas::Rgba(int32_t r, int32_t g, int32_t b, int32_t a)
{
    auto clamp = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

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

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, uint32_t color)
{
    const int32_t top = std::max(0, static_cast<int32_t>(cy - ry) - 1);
    const int32_t bottom = std::min(mImage.mHeight, static_cast<int32_t>(cy + ry) + 2);
    const int32_t left = std::max(0, static_cast<int32_t>(cx - rx) - 1);
    const int32_t right = std::min(mImage.mWidth, static_cast<int32_t>(cx + rx) + 2);
    for (int32_t j = top; j < bottom; ++j)
    {
        for (int32_t i = left; i < right; ++i)
        {
            const double dx = (i + 0.5 - cx) / rx;
            const double dy = (j + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                Blend(i, j, color);
        }
    }
}

void Canvas::VerticalGradient(uint32_t top, uint32_t bottom)
{
    for (int32_t j = 0; j < mImage.mHeight; ++j)
    {
        const uint32_t color =
            Mix(top, bottom, mImage.mHeight > 1 ? j / double(mImage.mHeight - 1) : 0.0);
        std::fill(mImage.mBits + j * mImage.mWidth, mImage.mBits + (j + 1) * mImage.mWidth, color);
    }
}

void Canvas::Frame(uint32_t color)
{
    FillRect(0, 0, mImage.mWidth, 1, color);
    FillRect(0, mImage.mHeight - 1, mImage.mWidth, 1, color);
    FillRect(0, 1, 1, mImage.mHeight - 2, color);
    FillRect(mImage.mWidth - 1, 1, 1, mImage.mHeight - 2, color);
}

bool Canvas::WritePng(const std::string& path) const
{
    return Vela::ImageLib::WritePNGImage(path, &mImage);
}

} // namespace DataGen
