#pragma once

#include "tools/datagen/art/Geometry.h"

#include <cstdint>
#include <vector>

namespace DataGen
{

// An outline of lines and curves, in any coordinates; it is flattened to
// polygons only when drawn, through the transform it is drawn with, so that
// curves stay smooth at any scale. Every subpath is closed when filled.
class Path
{
public:
    Path& MoveTo(Vec2 p);
    Path& LineTo(Vec2 p);
    Path& QuadTo(Vec2 control, Vec2 p);
    Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    Path& Close();

    Path& AddEllipse(Vec2 centre, double rx, double ry, double rotation = 0);
    Path& AddCircle(Vec2 centre, double r) { return AddEllipse(centre, r, r); }
    Path& AddRect(double x, double y, double w, double h);
    Path& AddRoundRect(double x, double y, double w, double h, double radius);
    Path& AddPolygon(const std::vector<Vec2>& points);
    // A smooth closed curve through the points (Catmull-Rom made cubic).
    Path& AddSmoothClosed(const std::vector<Vec2>& points, double tension = 1.0);
    // A star of n points between the two radii, the first point at angle.
    Path& AddStar(Vec2 centre, int32_t points, double outer, double inner, double angle);
    // Appends another path's subpaths, transformed.
    Path& Append(const Path& other, const Affine& transform = {});

    bool Empty() const { return mSegments.empty(); }

    // Closed polygons of the path after the transform, curves split finely
    // enough for pixel work at that scale.
    std::vector<std::vector<Vec2>> Flatten(const Affine& transform) const;

private:
    enum class Kind
    {
        kMove,
        kLine,
        kQuad,
        kCubic,
        kClose
    };
    struct Segment
    {
        Kind kind;
        Vec2 p[3];
    };
    std::vector<Segment> mSegments;
};

} // namespace DataGen
