/*
 * Records outlines as a flat list of segments and turns them into polygons on request. The Add
 * methods build their shapes from the same basic calls a user has, so everything ends up as moves,
 * lines, curves and closes. Nothing is split while recording; Flatten walks the list once, keeps
 * the polygon in progress, and takes each curve's start from the last point put there. A subpath
 * therefore needs a start point before its first curve.
 */
#include "tools/datagen/art/Path.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// Circle arcs as cubics: the control distance for a quarter turn.
constexpr double kQuarterArc = 0.5522847498307936;

// Pieces for a curve whose control polygon bends by `bend` pixels.
int32_t CurvePieces(double bend)
{
    // The error of straight pieces falls with the square of their number, hence the root. A bend
    // of 9 gives 6 pieces, a straight curve still gets 2, and 256 is reached at a bend of 16384.
    return std::clamp(static_cast<int32_t>(std::ceil(std::sqrt(bend * 4.0))), 2, 256);
}

} // namespace

Path& Path::MoveTo(Vec2 p)
{
    mSegments.push_back({Kind::kMove, {p, {}, {}}});
    return *this;
}

Path& Path::LineTo(Vec2 p)
{
    mSegments.push_back({Kind::kLine, {p, {}, {}}});
    return *this;
}

Path& Path::QuadTo(Vec2 control, Vec2 p)
{
    mSegments.push_back({Kind::kQuad, {control, p, {}}});
    return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p)
{
    mSegments.push_back({Kind::kCubic, {c1, c2, p}});
    return *this;
}

Path& Path::Close()
{
    mSegments.push_back({Kind::kClose, {}});
    return *this;
}

Path& Path::AddEllipse(Vec2 centre, double rx, double ry, double rotation)
{
    // A unit circle is scaled, then turned, then moved. Turning before scaling would skew the
    // ellipse, and moving first would carry the centre away.
    const Affine t = Affine::Scale(rx, ry)
                         .Then(Affine::Rotate(rotation))
                         .Then(Affine::Translate(centre.x, centre.y));
    const double k = kQuarterArc;
    const Vec2 q[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    MoveTo(t.Apply(q[0]));
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        // For the first quarter, from (1, 0) to (0, 1), the controls are (1, 0.552) and (0.552, 1)
        // before the transform.
        CubicTo(t.Apply(a + b * k), t.Apply(b + a * k), t.Apply(b));
    }
    return Close();
}

Path& Path::AddRect(double x, double y, double w, double h)
{
    MoveTo({x, y}).LineTo({x + w, y}).LineTo({x + w, y + h}).LineTo({x, y + h});
    return Close();
}

Path& Path::AddRoundRect(double x, double y, double w, double h, double radius)
{
    // Half the shorter side is the limit, so that opposite corners never overlap; a larger radius
    // gives a pill shape.
    const double r = std::min({radius, w / 2, h / 2});
    if (r <= 0)
        return AddRect(x, y, w, h);
    // Distance from the square corner to a control point: a radius of 10 gives about 4.48.
    const double k = r * (1 - kQuarterArc);
    MoveTo({x + r, y});
    LineTo({x + w - r, y});
    CubicTo({x + w - k, y}, {x + w, y + k}, {x + w, y + r});
    LineTo({x + w, y + h - r});
    CubicTo({x + w, y + h - k}, {x + w - k, y + h}, {x + w - r, y + h});
    LineTo({x + r, y + h});
    CubicTo({x + k, y + h}, {x, y + h - k}, {x, y + h - r});
    LineTo({x, y + r});
    CubicTo({x, y + k}, {x + k, y}, {x + r, y});
    return Close();
}

Path& Path::AddPolygon(const std::vector<Vec2>& points)
{
    if (points.empty())
        return *this;
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i]);
    return Close();
}

Path& Path::AddSmoothClosed(const std::vector<Vec2>& points, double tension)
{
    const size_t n = points.size();
    if (n < 3)
        return AddPolygon(points);
    MoveTo(points[0]);
    for (size_t i = 0; i < n; ++i)
    {
        // Adding n - 1 rather than subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const Vec2 p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n],
                   p3 = points[(i + 2) % n];
        const double k = tension / 6.0;
        // The tangent at a point follows the line between its neighbours. With tension 1 and
        // neighbours 6 apart, the control lies 1 from the point; tension 0 gives straight sides.
        CubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
    }
    return Close();
}

Path& Path::AddStar(Vec2 centre, int32_t points, double outer, double inner, double angle)
{
    std::vector<Vec2> corners;
    // Outer and inner corners alternate: 5 points make 10 corners, 36 degrees apart.
    for (int32_t i = 0; i < 2 * points; ++i)
        corners.push_back(centre + Polar(i % 2 == 0 ? outer : inner, angle + i * kPi / points));
    return AddPolygon(corners);
}

Path& Path::Append(const Path& other, const Affine& t)
{
    // Slots a kind doesn't use are transformed too, which is harmless since Flatten reads only
    // those its kind fills. The other path must not be this one, as the list grows during the
    // walk.
    for (const Segment& s : other.mSegments)
        mSegments.push_back({s.kind, {t.Apply(s.p[0]), t.Apply(s.p[1]), t.Apply(s.p[2])}});
    return *this;
}

std::vector<std::vector<Vec2>> Path::Flatten(const Affine& t) const
{
    std::vector<std::vector<Vec2>> polygons;
    std::vector<Vec2> current;
    auto finish = [&]()
    {
        // Fewer than three points enclose no area and are dropped.
        if (current.size() >= 3)
            polygons.push_back(std::move(current));
        current.clear();
    };
    for (const Segment& s : mSegments)
    {
        switch (s.kind)
        {
            case Kind::kMove:
                // A move also ends a subpath that was never closed.
                finish();
                current.push_back(t.Apply(s.p[0]));
                break;
            case Kind::kLine:
                current.push_back(t.Apply(s.p[0]));
                break;
            case Kind::kQuad:
            {
                if (current.empty())
                    break;
                const Vec2 p0 = current.back(), p1 = t.Apply(s.p[0]), p2 = t.Apply(s.p[1]);
                // Measured on transformed points, so the split follows the drawn size. Points (0,
                // 0), (10, 20), (20, 0) bend by 40 and give 13 pieces.
                const int32_t n = CurvePieces(Length(p0 - p1 * 2 + p2));
                // Starts at 1 because p0 is already in the polygon; the last step lands on the end
                // point, where the next segment starts.
                for (int32_t i = 1; i <= n; ++i)
                {
                    const double u = static_cast<double>(i) / n;
                    current.push_back(Lerp(Lerp(p0, p1, u), Lerp(p1, p2, u), u));
                }
                break;
            }
            case Kind::kCubic:
            {
                if (current.empty())
                    break;
                const Vec2 p0 = current.back(), p1 = t.Apply(s.p[0]), p2 = t.Apply(s.p[1]),
                           p3 = t.Apply(s.p[2]);
                const double bend =
                    std::max(Length(p0 - p1 * 2 + p2), Length(p1 - p2 * 2 + p3)) * 1.5;
                const int32_t n = CurvePieces(bend);
                for (int32_t i = 1; i <= n; ++i)
                {
                    const double u = static_cast<double>(i) / n, v = 1 - u;
                    const double w0 = v * v * v, w1 = 3 * v * v * u, w2 = 3 * v * u * u,
                                 w3 = u * u * u;
                    current.push_back({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
                                       w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
                }
                break;
            }
            case Kind::kClose:
                finish();
                break;
        }
    }
    // The last subpath may have been left open.
    finish();
    return polygons;
}

} // namespace DataGen
