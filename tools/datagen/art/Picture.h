#pragma once

#include "tools/datagen/art/Geometry.h"
#include "tools/datagen/art/Mask.h"
#include "tools/datagen/art/Paint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela::ImageLib
{
class Image;
}

namespace DataGen
{

class Path;

// How paint meets what is already there.
enum class Blend
{
    kOver,   // on top
    kAtop,   // on top, only where there is something already; the shape keeps its outline
    kBehind, // under what is there
    kErase,  // takes away as much as the paint covers
    kAdd,    // light added, for glows
};

// A picture being drawn: premultiplied colour in floats, so that shapes,
// soft shadows and glows blend without banding before the 8-bit result is
// written.
class Picture
{
public:
    struct Pixel
    {
        float r = 0, g = 0, b = 0, a = 0;
    };

    Picture() = default;
    Picture(int32_t width, int32_t height);

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    Pixel& At(int32_t x, int32_t y) { return mPixels[static_cast<size_t>(y) * mWidth + x]; }
    const Pixel& At(int32_t x, int32_t y) const
    {
        return mPixels[static_cast<size_t>(y) * mWidth + x];
    }
    Rgba Get(int32_t x, int32_t y) const;

    void Clear(const Rgba& color = {});
    void Paint(const Mask& mask, const DataGen::Paint& paint, Blend blend = Blend::kOver,
               float opacity = 1.0f);
    void Fill(const Path& path, const DataGen::Paint& paint, const Affine& transform = {},
              Blend blend = Blend::kOver);
    void Stroke(const std::vector<Vec2>& points, double width, const DataGen::Paint& paint,
                bool closed = false, Blend blend = Blend::kOver);
    // Another picture through a transform (its coordinates to these), read
    // with bilinear filtering, finer when it is made smaller.
    void Draw(const Picture& source, const Affine& transform, float opacity = 1.0f,
              Blend blend = Blend::kOver);
    void DrawAt(const Picture& source, int32_t x, int32_t y, float opacity = 1.0f,
                Blend blend = Blend::kOver);
    // Copies pixels in unchanged.
    void Place(const Picture& source, int32_t x, int32_t y);
    Picture Crop(int32_t x, int32_t y, int32_t width, int32_t height) const;

    Mask Alpha() const;
    Picture Blurred(double radius) const;
    // Every colour through a function (straight colour in and out).
    void Recolor(const std::function<Rgba(const Rgba&, int32_t x, int32_t y)>& change);
    // Colours carried into the transparent parts from the nearest drawn
    // ones, so that lossy compression and filtering do not bring in halos.
    void BleedIntoTransparent();
    bool IsOpaque() const;

    static Picture FromImage(const Vela::ImageLib::Image& image);
    void ToImage(Vela::ImageLib::Image* image) const;
    bool WritePng(const std::string& path) const;
    // The colour as a JPEG "<base>.jpg" and, unless the picture is opaque,
    // its alpha as a grey "_<name>.png" beside it, where the image loader
    // looks for it.
    bool WriteJpegWithAlpha(const std::string& base) const;

private:
    int32_t mWidth = 0, mHeight = 0;
    std::vector<Pixel> mPixels;
};

} // namespace DataGen
