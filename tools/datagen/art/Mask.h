#pragma once

#include "tools/datagen/art/Geometry.h"

#include <cstdint>
#include <vector>

namespace DataGen
{

class Path;

// Coverage, 0 to 1 per pixel, over a rectangle of a picture: what a shape
// covers before it is painted. Shapes come out anti-aliased from the exact
// area each pixel has inside them; masks can be combined, softened and grown
// before they are painted (Picture::Paint).
class Mask
{
public:
    Mask() = default;
    // An empty mask over x0..x0+width, y0..y0+height.
    Mask(int32_t x0, int32_t y0, int32_t width, int32_t height);

    // The inside of the path (non-zero winding), clipped to the picture.
    static Mask Fill(const Path& path, const Affine& transform, int32_t clipWidth,
                     int32_t clipHeight);
    // A line through the points with round ends and joins, as wide as the
    // widths at each point (one width for all, or one per point).
    static Mask Stroke(const std::vector<Vec2>& points, const std::vector<double>& widths,
                       bool closed, int32_t clipWidth, int32_t clipHeight);
    static Mask Stroke(const std::vector<Vec2>& points, double width, bool closed,
                       int32_t clipWidth, int32_t clipHeight)
    {
        return Stroke(points, std::vector<double>{width}, closed, clipWidth, clipHeight);
    }

    int32_t X0() const { return mX0; }
    int32_t Y0() const { return mY0; }
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    bool Empty() const { return mWidth <= 0 || mHeight <= 0; }
    float At(int32_t x, int32_t y) const
    {
        x -= mX0;
        y -= mY0;
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return 0.0f;
        return mCover[static_cast<size_t>(y) * mWidth + x];
    }
    float& Local(int32_t x, int32_t y) { return mCover[static_cast<size_t>(y) * mWidth + x]; }

    // Gaussian-like softening (three box passes) of about this radius.
    Mask Blurred(double radius) const;
    // The shape grown outward by the radius, with a soft edge.
    Mask Grown(double radius) const;
    Mask Shifted(int32_t dx, int32_t dy) const;
    // The same coverage in the smallest rectangle that holds all of it
    // above the threshold.
    Mask Trimmed(float threshold = 1.0f / 512) const;
    // The parts of a mask inside the clip rectangle only.
    Mask Clipped(int32_t width, int32_t height) const;

    // Each covers what either covers / what both cover / what this covers and
    // the other does not.
    Mask Union(const Mask& other) const;
    Mask Intersect(const Mask& other) const;
    Mask Subtract(const Mask& other) const;
    void Scale(float factor);

private:
    int32_t mX0 = 0, mY0 = 0, mWidth = 0, mHeight = 0;
    std::vector<float> mCover;
};

} // namespace DataGen
