/*
 * Plane vectors and affine transforms as plain values: operations return new results, and
 * transforms are chained with Then before Apply maps points through them. Angles are in radians.
 */
#pragma once

#include <cmath>

namespace DataGen
{

struct Vec2
{
    double x = 0;
    double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k)
{
    return {a.x * k, a.y * k};
}
// t is not clamped: 0 gives a, 1 gives b, and values outside that range extend the line.
inline Vec2 Lerp(Vec2 a, Vec2 b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline double Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double Length(Vec2 a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}
// A negative radius gives the point on the opposite side of the origin.
inline Vec2 Polar(double radius, double angle)
{
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine
{
    // The defaults form the identity, which leaves points unchanged.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Scale(double s) { return Scale(s, s); }
    static Affine Rotate(double radians)
    {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Rotation about a point.
    static Affine RotateAbout(double radians, Vec2 centre)
    {
        // Moves the centre to the origin, turns, and moves it back, so the centre itself stays
        // fixed.
        return Translate(-centre.x, -centre.y)
            .Then(Rotate(radians))
            .Then(Translate(centre.x, centre.y));
    }

    // This transform first, then next.
    Affine Then(const Affine& n) const
    {
        // Order matters: Scale(2).Then(Translate(3, 0)) takes (1, 0) to (5, 0), the reverse order
        // to (8, 0).
        return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
                n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Leaves out e and f, since moving a shape does not change its directions.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine Inverse() const
    {
        // The determinant must not be zero; a transform that flattens the plane, such as Scale(0),
        // has no inverse.
        const double det = a * d - b * c;
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
    }
    // How much lengths grow on average, for stroke widths.
    double MeanScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

} // namespace DataGen
