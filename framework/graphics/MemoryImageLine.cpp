#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/LineGeometry.h"
#include "framework/graphics/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vela
{

namespace
{

// Steps along the major axis, moving the minor coordinate by a decision value.
// The normal line starts the decision value with the fractional part of the
// start; the additive line does not. A minor step outside the endpoints' box
// ends the line. Coordinates are given major first; plot(major, minor) gets
// every pixel.
template <typename Plot>
void WalkMajorAxis(double major1, double minor1, double major2, double minor2, bool fractionalStart,
                   Plot plot)
{
    const double minMajor = std::min(major1, major2);
    const double maxMajor = std::max(major1, major2);
    const double minMinor = std::min(minor1, minor2);
    const double maxMinor = std::max(minor1, minor2);
    double dMajor = major2 - major1;
    double dMinor = minor2 - minor1;
    if (dMajor < 0)
    {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
        dMajor = -dMajor;
        dMinor = -dMinor;
    }
    int32_t step = 1;
    if (dMinor < 0)
    {
        step = -1;
        dMinor = -dMinor;
    }
    int32_t minor = static_cast<int32_t>(minor1);
    plot(static_cast<int32_t>(major1), minor);
    int32_t decision =
        fractionalStart ? static_cast<int32_t>((minor1 - minor) * static_cast<int32_t>(2 * dMinor) +
                                               static_cast<int32_t>(2 * dMinor - dMajor))
                        : static_cast<int32_t>(2 * dMinor - dMajor);
    const int32_t stay = static_cast<int32_t>(2 * dMinor);
    const int32_t move = static_cast<int32_t>(2 * (dMinor - dMajor));
    for (int32_t k = static_cast<int32_t>(major1 + 1); k <= major2; ++k)
    {
        if (decision < 1)
        {
            decision += stay;
        }
        else
        {
            minor += step;
            if (minor < minMinor || minor > maxMinor || k < minMajor || k > maxMajor)
                return;
            decision += move;
        }
        plot(k, minor);
    }
}

// y is the major axis when the deltas are equal.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, bool fractionalStart, Plot plot)
{
    if (std::fabs(y2 - y1) >= std::fabs(x2 - x1))
        WalkMajorAxis(y1, x1, y2, x2, fractionalStart, [&](int32_t y, int32_t x) { plot(x, y); });
    else
        WalkMajorAxis(x1, y1, x2, y2, fractionalStart, plot);
}

// Walks the line over a width x height pixel array; op gets each pixel of it
// that lies inside.
template <typename PixelOp>
void WalkLinePixels(uint32_t* bits, int32_t width, int32_t height, double x1, double y1, double x2,
                    double y2, bool fractionalStart, PixelOp op)
{
    WalkLine(x1, y1, x2, y2, fractionalStart,
             [&](int32_t x, int32_t y)
             {
                 if (x < 0 || y < 0 || x >= width || y >= height)
                     return;
                 op(bits[static_cast<int64_t>(y) * width + x]);
             });
}

} // namespace

void MemoryImage::DrawLine(double startX, double startY, double endX, double endY,
                           const Color& color, int32_t drawMode)
{
    // Straight lines are fills, which blend normally in either mode.
    if (LineGeometry::DoneWithoutWalk(startX, startY, endX, endY,
                                      [&](const Rect& rect) { FillRect(rect, color, drawMode); }))
        return;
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
    if (!bits || !LineGeometry::UsableCoordinates(startX, startY, endX, endY))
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
    WalkLinePixels(bits, mWidth, mHeight, startX, startY, endX, endY, true,
                   [&](uint32_t& pixel)
                   {
                       if (alpha == 255)
                       {
                           pixel = opaqueWord;
                           return;
                       }
                       const uint32_t d = pixel;
                       pixel = PixelMath::Pack(
                           255, ((PixelMath::Channel(d, 16) * keep + 127) >> 8) + add[0],
                           ((PixelMath::Channel(d, 8) * keep + 127) >> 8) + add[1],
                           ((PixelMath::Channel(d, 0) * keep + 127) >> 8) + add[2]);
                   });
}

void MemoryImage::DrawLineAdditive(double startX, double startY, double endX, double endY,
                                   const Color& color)
{
    uint32_t* bits = GetBits();
    if (!bits || !LineGeometry::UsableCoordinates(startX, startY, endX, endY))
        return;
    const uint32_t packed = color.ToInt();
    const uint32_t alpha = packed >> 24;
    const uint32_t addRed = alpha * PixelMath::Channel(packed, 16) / 255;
    const uint32_t addGreen = alpha * PixelMath::Channel(packed, 8) / 255;
    const uint32_t addBlue = alpha * PixelMath::Channel(packed, 0) / 255;
    const uint8_t* t = GetSaturationTable();
    WalkLinePixels(bits, mWidth, mHeight, startX, startY, endX, endY, false,
                   [&](uint32_t& pixel) {
                       pixel =
                           PixelMath::AddChannels(pixel, addRed, addGreen, addBlue, t) | 0xff000000;
                   });
}

} // namespace Vela
