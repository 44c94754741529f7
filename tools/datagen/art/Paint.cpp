/*
 * Answers what colour a fill has at a point. The factories record a kind with its parameters, and
 * At branches on that kind. Linear and radial fills turn the point into a position t and share
 * Gradient, which looks t up in the stops.
 */
#include "tools/datagen/art/Paint.h"

#include <algorithm>

namespace DataGen
{

Paint Paint::Linear(Vec2 p0, Vec2 p1, std::vector<Stop> stops)
{
    Paint paint;
    paint.mKind = Kind::kLinear;
    paint.mP0 = p0;
    paint.mP1 = p1;
    paint.mStops = std::move(stops);
    return paint;
}

Paint Paint::Radial(Vec2 centre, double radius, std::vector<Stop> stops, const Affine& squeeze)
{
    Paint paint;
    paint.mKind = Kind::kRadial;
    paint.mP0 = centre;
    paint.mRadius = radius;
    paint.mSqueeze = squeeze;
    paint.mStops = std::move(stops);
    return paint;
}

Paint Paint::Function(std::function<Rgba(double x, double y)> shade)
{
    Paint paint;
    paint.mKind = Kind::kFunction;
    paint.mShade = std::move(shade);
    return paint;
}

// Stops must come in ascending order, as the first one at or beyond t ends the search. Positions
// outside the stops take the nearest end's colour.
Rgba Paint::Gradient(double t) const
{
    if (mStops.empty())
        return {};
    if (t <= mStops.front().at)
        return mStops.front().color;
    for (size_t i = 1; i < mStops.size(); ++i)
    {
        if (t <= mStops[i].at)
        {
            const Stop& a = mStops[i - 1];
            const Stop& b = mStops[i];
            const double span = b.at - a.at;
            // Stops at 0.2 and 0.6 with t = 0.3 give a fraction of 0.25.
            return a.color.Mix(b.color, span > 0 ? static_cast<float>((t - a.at) / span) : 1.0f);
        }
    }
    return mStops.back().color;
}

Rgba Paint::At(double x, double y) const
{
    switch (mKind)
    {
        case Kind::kSolid:
            return mColor;
        case Kind::kLinear:
        {
            const Vec2 d = mP1 - mP0;
            const double lengthSq = Dot(d, d);
            // Projection onto the line: from (0, 0) to (10, 0), the point (5, 7) gives 50 / 100 =
            // 0.5. Coinciding ends give 0.
            return Gradient(lengthSq > 0 ? Dot(Vec2{x, y} - mP0, d) / lengthSq : 0.0);
        }
        case Kind::kRadial:
        {
            // The centre is subtracted first, so the squeeze acts about it.
            const Vec2 p = mSqueeze.Apply(Vec2{x, y} - mP0);
            return Gradient(Length(p) / mRadius);
        }
        case Kind::kFunction:
            return mShade(x, y);
    }
    return mColor;
}

} // namespace DataGen
