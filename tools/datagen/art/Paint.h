#pragma once

#include "tools/datagen/art/Geometry.h"
#include "tools/datagen/art/Rgba.h"

#include <functional>
#include <vector>

namespace DataGen
{

// What a shape is filled with: one colour, a gradient, or any function of
// the pixel centre.
class Paint
{
public:
    struct Stop
    {
        double at; // 0 to 1 along the gradient
        Rgba color;
    };

    Paint(const Rgba& color) : mKind(Kind::kSolid), mColor(color) {}
    // Along the line from p0 (0) to p1 (1), the ends extended.
    static Paint Linear(Vec2 p0, Vec2 p1, std::vector<Stop> stops);
    static Paint Linear(Vec2 p0, Vec2 p1, const Rgba& c0, const Rgba& c1)
    {
        return Linear(p0, p1, {{0, c0}, {1, c1}});
    }
    // Circles about the centre; the transform squeezes them to ellipses
    // (picture to gradient space).
    static Paint Radial(Vec2 centre, double radius, std::vector<Stop> stops,
                        const Affine& squeeze = {});
    static Paint Radial(Vec2 centre, double radius, const Rgba& inner, const Rgba& outer)
    {
        return Radial(centre, radius, {{0, inner}, {1, outer}});
    }
    static Paint Function(std::function<Rgba(double x, double y)> shade);

    Rgba At(double x, double y) const;
    bool IsSolid() const { return mKind == Kind::kSolid; }

private:
    enum class Kind
    {
        kSolid,
        kLinear,
        kRadial,
        kFunction
    };
    Paint() = default;
    Rgba Gradient(double t) const;

    Kind mKind = Kind::kSolid;
    Rgba mColor;
    Vec2 mP0, mP1;
    double mRadius = 1;
    Affine mSqueeze;
    std::vector<Stop> mStops;
    std::function<Rgba(double, double)> mShade;
};

} // namespace DataGen
