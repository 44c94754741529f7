#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vela
{

namespace
{

// Coordinates beyond this are not converted to int (the conversion would overflow).
constexpr double kCoordinateLimit = 1 << 28;

bool UsableCoordinates(double x1, double y1, double x2, double y2)
{
    for (double value : {x1, y1, x2, y2})
    {
        if (!std::isfinite(value) || std::fabs(value) > kCoordinateLimit)
            return false;
    }
    return true;
}

// Steps along the major axis, moving the minor coordinate by a decision value.
// The normal line starts the decision value with the fractional part of the
// start; the additive line does not. A minor step outside the endpoints' box
// ends the line.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, bool fractionalStart, Plot plot)
{
    const double minX = std::min(x1, x2);
    const double maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2);
    const double maxY = std::max(y1, y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    if (std::fabs(dy) >= std::fabs(dx))
    {
        if (dy < 0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int32_t step = 1;
        if (dx < 0)
        {
            step = -1;
            dx = -dx;
        }
        int32_t x = static_cast<int32_t>(x1);
        plot(x, static_cast<int32_t>(y1));
        int32_t decision = fractionalStart
                               ? static_cast<int32_t>((x1 - x) * static_cast<int32_t>(2 * dx) +
                                                      static_cast<int32_t>(2 * dx - dy))
                               : static_cast<int32_t>(2 * dx - dy);
        const int32_t stay = static_cast<int32_t>(2 * dx);
        const int32_t move = static_cast<int32_t>(2 * (dx - dy));
        for (int32_t k = static_cast<int32_t>(y1 + 1); k <= y2; ++k)
        {
            if (decision < 1)
            {
                decision += stay;
            }
            else
            {
                x += step;
                if (x < minX || x > maxX || k < minY || k > maxY)
                    return;
                decision += move;
            }
            plot(x, k);
        }
    }
    else
    {
        if (dx < 0)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int32_t step = 1;
        if (dy < 0)
        {
            step = -1;
            dy = -dy;
        }
        int32_t y = static_cast<int32_t>(y1);
        plot(static_cast<int32_t>(x1), y);
        int32_t decision = fractionalStart
                               ? static_cast<int32_t>((y1 - y) * static_cast<int32_t>(2 * dy) +
                                                      static_cast<int32_t>(2 * dy - dx))
                               : static_cast<int32_t>(2 * dy - dx);
        const int32_t stay = static_cast<int32_t>(2 * dy);
        const int32_t move = static_cast<int32_t>(2 * (dy - dx));
        for (int32_t k = static_cast<int32_t>(x1 + 1); k <= x2; ++k)
        {
            if (decision < 1)
            {
                decision += stay;
            }
            else
            {
                y += step;
                if (k < minX || y < minY || k > maxX || y > maxY)
                    return;
                decision += move;
            }
            plot(k, y);
        }
    }
}

} // namespace

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY,
                           const Color& color, int32_t drawMode)
{
    if (!UsableCoordinates(startX, startY, endX, endY))
        return;
    // Straight lines are fills, which blend normally in either mode.
    if (startY == endY)
    {
        const int32_t x = static_cast<int32_t>(std::min(startX, endX));
        FillRect(Rect(x, static_cast<int32_t>(startY),
                      static_cast<int32_t>(std::max(startX, endX)) - x + 1,
                      static_cast<int32_t>(endY - startY + 1)),
                 color, drawMode);
        return;
    }
    if (startX == endX)
    {
        const int32_t y = static_cast<int32_t>(std::min(startY, endY));
        FillRect(Rect(static_cast<int32_t>(startX), y, 1,
                      static_cast<int32_t>(std::max(startY, endY)) - y + 1),
                 color, drawMode);
        return;
    }
    if (drawMode == DrawMode_Normal)
        DrawLineNormal(startX, startY, endX, endY, color);
    else if (drawMode == DrawMode_Additive)
        DrawLineAdditive(startX, startY, endX, endY, color);
    NoteBitsChanged();
}

void MemoryImage::DrawLineNormal(double startX, double startY, double endX, double endY,
                                 const Color& color)
{
    uint32_t* bits = GetBits();
    if (!bits || !UsableCoordinates(startX, startY, endX, endY))
        return;
    const uint32_t packed = color.ToInt();
    const uint32_t alpha = packed >> 24;
    // Channels are mapped by (c x 255 + 127) >> 8, so 255 is written as 254;
    // a translucent colour is premultiplied first.
    uint32_t add[3];
    for (int i = 0; i < 3; ++i)
    {
        uint32_t c = PixelMath::Channel(packed, 16 - 8 * i);
        if (alpha != 255)
            c = (alpha * c + 128) >> 8;
        add[i] = (c * 255 + 127) >> 8;
    }
    const uint32_t opaqueWord = PixelMath::Pack(255, add[0], add[1], add[2]);
    const uint32_t keep = 256 - alpha;
    const int32_t width = mWidth;
    const int32_t height = mHeight;
    WalkLine(startX, startY, endX, endY, true,
             [&](int32_t x, int32_t y)
             {
                 if (x < 0 || y < 0 || x >= width || y >= height)
                     return;
                 uint32_t& pixel = bits[static_cast<int64_t>(y) * width + x];
                 if (alpha == 255)
                 {
                     pixel = opaqueWord;
                     return;
                 }
                 const uint32_t d = pixel;
                 pixel =
                     PixelMath::Pack(255, ((PixelMath::Channel(d, 16) * keep + 127) >> 8) + add[0],
                                     ((PixelMath::Channel(d, 8) * keep + 127) >> 8) + add[1],
                                     ((PixelMath::Channel(d, 0) * keep + 127) >> 8) + add[2]);
             });
}

void MemoryImage::DrawLineAdditive(double startX, double startY, double endX, double endY,
                                   const Color& color)
{
    uint32_t* bits = GetBits();
    if (!bits || !UsableCoordinates(startX, startY, endX, endY))
        return;
    const uint32_t packed = color.ToInt();
    const uint32_t alpha = packed >> 24;
    const uint32_t addRed = alpha * PixelMath::Channel(packed, 16) / 255;
    const uint32_t addGreen = alpha * PixelMath::Channel(packed, 8) / 255;
    const uint32_t addBlue = alpha * PixelMath::Channel(packed, 0) / 255;
    const uint8_t* t = GetSaturationTable();
    const int32_t width = mWidth;
    const int32_t height = mHeight;
    WalkLine(startX, startY, endX, endY, false,
             [&](int32_t x, int32_t y)
             {
                 if (x < 0 || y < 0 || x >= width || y >= height)
                     return;
                 uint32_t& pixel = bits[static_cast<int64_t>(y) * width + x];
                 pixel = PixelMath::AddChannels(pixel, addRed, addGreen, addBlue, t) | 0xff000000;
             });
}

} // namespace Vela
