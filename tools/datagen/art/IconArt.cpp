/*
 * Draws small pictograms out of vector shapes, each placed about a centre and measured in
 * fractions of one size, so that the same code serves any scale. IconArt::Draw picks the symbol;
 * the larger or shared figures have helper functions, the rest are drawn in its switch. Nearly all
 * of them build up in layers on the given picture: a grown copy of the shape in ink, the fill over
 * it, then details. Later paint covers earlier paint, so the order of the calls is part of each
 * drawing.
 */
#include "tools/datagen/art/IconArt.h"

#include "tools/datagen/art/Path.h"

#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
const Rgba kInk = Rgba::Hex(0x2A1A10);

Rgba H(uint32_t rgb)
{
    return Rgba::Hex(rgb);
}

// A shape with a dark edge and a lit fill.
void Solid(Picture& p, const Path& shape, const Paint& fill, double edge)
{
    // One mask serves both layers. The grown copy is painted in ink first and the fill covers its
    // middle, so the edge lies wholly outside the shape and makes the icon larger by that much on
    // every side.
    const Mask mask = Mask::Fill(shape, {}, p.Width(), p.Height());
    if (edge > 0)
        p.Paint(mask.Grown(edge), kInk);
    p.Paint(mask, fill);
}

Paint Lit(Vec2 c, double r, const Rgba& color)
{
    // The light sits up and to the left of the middle, about 0.53 r away. The far rim is then some
    // 1.53 r from it, just past the gradient's 1.4 r, so the darkest tone falls at the lower right
    // of a ball of radius r.
    return Paint::Radial(c + Vec2{-r * 0.35, -r * 0.4}, r * 1.4,
                         {{0, color.Lighter(0.45f)}, {0.5, color}, {1, color.Darker(0.35f)}});
}

void Bomb(Picture& p, Vec2 c, double s, const Rgba& body, bool colored)
{
    const double r = s * 0.34;
    // The shell sits a little left of and below the centre to leave room for the fuse at the upper
    // right.
    const Vec2 b = c + Vec2{-s * 0.04, s * 0.08};
    // The cap comes before the shell, which then overlaps its lower left corner and makes it look
    // set into the ball.
    Solid(p, Path().AddRoundRect(b.x + r * 0.35, b.y - r * 1.25, r * 0.55, r * 0.4, r * 0.1),
          H(0x6A6A72), s * 0.03);
    Solid(p, Path().AddCircle(b, r), Lit(b, r, body), s * 0.035);
    if (colored)
    {
        // Spots of the bird colours on the shell.
        const uint32_t spots[4] = {0xFF2020, 0xFFE718, 0x3CC22A, 0x39ADFF};
        // The spots stand at 45, 135, 225 and 315 degrees. Each reaches at most 0.5 r + 0.22 r =
        // 0.72 r from the middle, so they stay clear of the shell's rim.
        for (int32_t i = 0; i < 4; ++i)
            p.Fill(Path().AddCircle(b + Polar(r * 0.5, kPi * 0.25 + i * kPi / 2), r * 0.22),
                   H(spots[i]), {}, Blend::kAtop);
    }
    p.Fill(Path().AddEllipse(b + Vec2{-r * 0.35, -r * 0.4}, r * 0.28, r * 0.16, -0.6),
           Rgba::Hex(0xFFFFFF, 0.6f));
    // The fuse and its spark.
    const Vec2 f0 = b + Vec2{r * 0.62, -r * 1.2};
    // The fuse starts near the top of the cap, above its middle, and bends right. The spark below
    // is centred 0.02 s beyond the last point, so it hides the fuse's end.
    p.Stroke({f0, f0 + Vec2{s * 0.06, -s * 0.08}, f0 + Vec2{s * 0.14, -s * 0.09}}, s * 0.045,
             H(0xB08A5A));
    const Vec2 spark = f0 + Vec2{s * 0.16, -s * 0.1};
    Path star;
    star.AddStar(spark, 6, s * 0.1, s * 0.04, 0);
    p.Fill(star, H(0xFFD84A));
    p.Fill(Path().AddCircle(spark, s * 0.03), H(0xFFFFFF));
}

void Rocket(Picture& p, Vec2 c, double s, double angle, const Rgba& body)
{
    // The rocket is laid out around the origin with its nose along +x, then turned and moved into
    // place. Angle 0 flies right and -kPi / 2 flies up, since y grows downward.
    const Affine t = Affine::Rotate(angle).Then(Affine::Translate(c.x, c.y));
    const double l = s * 0.42, w = s * 0.14;
    Path flame;
    // The curve gets only halfway to its control point: with the ends at -0.7 l and the control at
    // -1.3 l, the flame's tip lies at -l.
    flame.MoveTo({-l * 0.7, -w * 0.6}).QuadTo({-l * 1.3, 0}, {-l * 0.7, w * 0.6}).Close();
    // Shapes are placed by the transform passed to Fill, but a gradient's end points are given in
    // picture coordinates, so they go through t.Apply by hand. Left out, the shading would not
    // turn with the rocket.
    p.Fill(flame,
           Paint::Linear(t.Apply({-l * 0.7, 0}), t.Apply({-l * 1.25, 0}), H(0xFFE060), H(0xFF5020)),
           t);
    // Both fins are one polygon that runs straight through the body; the hull painted later hides
    // the part between them.
    Path fins;
    fins.AddPolygon({{-l * 0.55, -w},
                     {-l * 0.85, -w * 1.9},
                     {-l * 0.2, -w},
                     {-l * 0.2, w},
                     {-l * 0.85, w * 1.9},
                     {-l * 0.55, w}});
    const Mask finMask = Mask::Fill(fins, t, p.Width(), p.Height());
    p.Paint(finMask.Grown(s * 0.03), kInk);
    p.Paint(finMask, H(0xE03A2E));
    Path hull;
    hull.MoveTo({-l * 0.7, -w})
        .LineTo({l * 0.3, -w})
        .QuadTo({l * 0.85, -w * 0.6}, {l, 0})
        .QuadTo({l * 0.85, w * 0.6}, {l * 0.3, w})
        .LineTo({-l * 0.7, w})
        .Close();
    const Mask hullMask = Mask::Fill(hull, t, p.Width(), p.Height());
    p.Paint(hullMask.Grown(s * 0.03), kInk);
    p.Paint(hullMask, Paint::Linear(t.Apply({0, -w}), t.Apply({0, w}), body.Lighter(0.5f),
                                    body.Darker(0.3f)));
    p.Fill(Path().AddCircle({l * 0.15, 0}, w * 0.5), H(0x8AD8FF), t);
}

void Shuriken(Picture& p, Vec2 c, double s)
{
    Path star;
    std::vector<Vec2> points;
    for (int32_t i = 0; i < 8; ++i)
    {
        const double a = -kPi / 2 + i * kPi / 4;
        // Eight corners 45 degrees apart, starting at the top: even ones are tips at 0.46 s, odd
        // ones notches at 0.15 s. Turning the notches a further 0.25 radians makes the blades
        // lean, as if the star were spinning.
        points.push_back(c + Polar(i % 2 == 0 ? s * 0.46 : s * 0.15, a + (i % 2 ? 0.25 : 0)));
    }
    star.AddPolygon(points);
    Solid(p, star,
          Paint::Linear(c - Vec2{s * 0.4, s * 0.4}, c + Vec2{s * 0.4, s * 0.4}, H(0xE8ECF2),
                        H(0x6A7486)),
          s * 0.035);
    p.Fill(Path().AddCircle(c, s * 0.07), kInk);
}

void Rainbow(Picture& p, Vec2 c, double s)
{
    const uint32_t bands[6] = {0xFF3030, 0xFF9A20, 0xFFE030, 0x40C040, 0x3090FF, 0x9050E0};
    const Vec2 o = c + Vec2{0, s * 0.22};
    // The backing is a disc less its hole and less everything below o, which leaves a half ring.
    // It is grown last, so the ink also runs along the inside of the arch and under its flat feet.
    p.Paint(
        Mask::Fill(Path().AddCircle(o, s * 0.5), {}, p.Width(), p.Height())
            .Subtract(Mask::Fill(Path().AddCircle(o, s * 0.18), {}, p.Width(), p.Height()))
            .Subtract(Mask::Fill(Path().AddRect(o.x - s, o.y, 2 * s, s), {}, p.Width(), p.Height()))
            .Grown(s * 0.035),
        kInk);
    for (int32_t i = 0; i < 6; ++i)
    {
        // Each band is 0.05 s wide and starts where the one before ends. The sixth runs from 0.23
        // s to 0.18 s and so meets the hole cut in the backing; a change to the step or the count
        // has to keep that match.
        const double outer = s * (0.48 - i * 0.05);
        const Mask band = Mask::Fill(Path().AddCircle(o, outer), {}, p.Width(), p.Height())
                              .Subtract(Mask::Fill(Path().AddCircle(o, outer - s * 0.05), {},
                                                   p.Width(), p.Height()))
                              .Subtract(Mask::Fill(Path().AddRect(o.x - s, o.y, 2 * s, s), {},
                                                   p.Width(), p.Height()));
        p.Paint(band, H(bands[i]));
    }
    // Two small clouds at its feet.
    for (double side : {-1.0, 1.0})
    {
        // 0.33 s is the middle of the coloured bands, which span 0.18 s to 0.48 s, so each cloud
        // covers one foot of the arch.
        const Vec2 f = o + Vec2{side * s * 0.33, -s * 0.02};
        Path cloud;
        cloud.AddCircle(f + Vec2{-s * 0.07, 0}, s * 0.08)
            .AddCircle(f + Vec2{s * 0.06, 0}, s * 0.09)
            .AddCircle(f + Vec2{0, -s * 0.06}, s * 0.08);
        Solid(p, cloud, H(0xFFFFFF), s * 0.025);
    }
}

void Flame(Picture& p, Vec2 c, double s, const Rgba& outer, const Rgba& inner)
{
    Path f;
    // The outline runs from the tip down the right side, round the base and up the left to a
    // shoulder at 0.32 s above the centre. The last curve dips from there before it climbs back to
    // the tip, which gives the second, smaller tongue.
    f.MoveTo({c.x, c.y - s * 0.5})
        .CubicTo({c.x + s * 0.1, c.y - s * 0.25}, {c.x + s * 0.4, c.y - s * 0.15},
                 {c.x + s * 0.32, c.y + s * 0.18})
        .CubicTo({c.x + s * 0.26, c.y + s * 0.42}, {c.x - s * 0.26, c.y + s * 0.42},
                 {c.x - s * 0.32, c.y + s * 0.18})
        .CubicTo({c.x - s * 0.38, c.y - s * 0.05}, {c.x - s * 0.18, c.y - s * 0.18},
                 {c.x - s * 0.12, c.y - s * 0.32})
        .CubicTo({c.x - s * 0.04, c.y - s * 0.15}, {c.x + s * 0.02, c.y - s * 0.3},
                 {c.x, c.y - s * 0.5})
        .Close();
    Solid(p, f,
          Paint::Linear({c.x, c.y - s * 0.5}, {c.x, c.y + s * 0.4}, outer.Lighter(0.3f), outer),
          s * 0.03);
    Path core;
    core.AddEllipse({c.x, c.y + s * 0.16}, s * 0.16, s * 0.2);
    p.Fill(core,
           Paint::Linear({c.x, c.y - s * 0.05}, {c.x, c.y + s * 0.35}, inner.Lighter(0.4f), inner));
}

} // namespace

void IconArt::Draw(Picture& p, Symbol symbol, Vec2 c, double s)
{
    // There is no default case: a value outside the enum leaves the picture untouched.
    switch (symbol)
    {
        case Symbol::kBomb:
            Bomb(p, c, s, H(0x3A3A44), false);
            break;
        case Symbol::kColorBomb:
            Bomb(p, c, s, H(0x5A3A7A), true);
            break;
        case Symbol::kShuriken:
            Shuriken(p, c, s);
            break;
        case Symbol::kRainbow:
            Rainbow(p, c, s);
            break;
        case Symbol::kRocket:
            Rocket(p, c, s, -kPi / 4, H(0xE8ECF2));
            break;
        case Symbol::kRocketBomb:
            Rocket(p, c, s, -kPi / 4, H(0x4A4A54));
            p.Fill(Path().AddStar(c + Vec2{s * 0.05, -s * 0.05}, 5, s * 0.11, s * 0.05, -kPi / 2),
                   H(0xFFD84A));
            break;
        case Symbol::kTripleRocket:
            // The outer two rockets stand 0.24 s to the sides and 0.12 s lower, leaning outward by
            // 0.35 radians. They are drawn from left to right, so where they overlap the right one
            // is on top.
            for (int32_t i = -1; i <= 1; ++i)
                Rocket(p, c + Vec2{i * s * 0.24, std::abs(i) * s * 0.12}, s * 0.62,
                       -kPi / 2 + i * 0.35, H(0xE8ECF2));
            break;
        case Symbol::kPhoenix:
            Flame(p, c, s, H(0xFF6A20), H(0xFFE040));
            break;
        case Symbol::kColorPhoenix:
            Flame(p, c, s, H(0xB040E0), H(0x60E0FF));
            break;
        case Symbol::kAimGuide:
        {
            Solid(p, Path().AddCircle(c, s * 0.36), H(0xFFFFFF), s * 0.03);
            // The cross reaches 0.44 s and so sticks out of the disc of 0.36 s; the red dot comes
            // last to cover the crossing.
            p.Stroke({c - Vec2{s * 0.44, 0}, c + Vec2{s * 0.44, 0}}, s * 0.06, kInk);
            p.Stroke({c - Vec2{0, s * 0.44}, c + Vec2{0, s * 0.44}}, s * 0.06, kInk);
            p.Fill(Path().AddCircle(c, s * 0.12), H(0xE03A2E));
            break;
        }
        case Symbol::kPause:
        {
            Solid(p, Path().AddCircle(c, s * 0.42), Lit(c, s * 0.42, H(0x4AA0E8)), s * 0.03);
            for (double side : {-1.0, 1.0})
                p.Fill(Path().AddRoundRect(c.x + side * s * 0.12 - s * 0.06, c.y - s * 0.2,
                                           s * 0.12, s * 0.4, s * 0.03),
                       H(0xFFFFFF));
            break;
        }
        case Symbol::kSlow:
        {
            // A snail.
            Solid(p, Path().AddEllipse(c + Vec2{0, s * 0.22}, s * 0.42, s * 0.1), H(0x9AD06A),
                  s * 0.03);
            Solid(p, Path().AddCircle(c + Vec2{-s * 0.04, -s * 0.02}, s * 0.26),
                  Lit(c, s * 0.26, H(0xE0A050)), s * 0.03);
            std::vector<Vec2> spiral;
            // The radius grows evenly from 0 to 0.2 s while the angle reaches 13.5 radians, a
            // little over two turns, which keeps the line inside the shell of 0.26 s.
            for (int32_t i = 0; i <= 30; ++i)
                spiral.push_back(c + Vec2{-s * 0.04, -s * 0.02} +
                                 Polar(s * 0.2 * i / 30, i * 0.45));
            p.Stroke(spiral, s * 0.035, H(0x8A5020));
            p.Stroke({c + Vec2{s * 0.3, s * 0.14}, c + Vec2{s * 0.36, -s * 0.12}}, s * 0.03, kInk);
            break;
        }
        case Symbol::kBack:
        case Symbol::kUp:
        {
            const bool up = symbol == Symbol::kUp;
            Solid(p, Path().AddCircle(c, s * 0.42),
                  Lit(c, s * 0.42, up ? H(0x50C050) : H(0xF0A030)), s * 0.03);
            // The arrow is drawn pointing up; a quarter turn back makes it point left for kBack.
            const Affine t = Affine::Rotate(up ? 0 : -kPi / 2).Then(Affine::Translate(c.x, c.y));
            Path arrow;
            arrow.AddPolygon({{0, -s * 0.28},
                              {s * 0.24, 0},
                              {s * 0.09, 0},
                              {s * 0.09, s * 0.26},
                              {-s * 0.09, s * 0.26},
                              {-s * 0.09, 0},
                              {-s * 0.24, 0}});
            p.Fill(arrow, H(0xFFFFFF), t);
            break;
        }
        case Symbol::kStone:
        {
            Path stone;
            stone.AddSmoothClosed({c + Vec2{-s * 0.38, s * 0.1}, c + Vec2{-s * 0.2, -s * 0.3},
                                   c + Vec2{s * 0.2, -s * 0.34}, c + Vec2{s * 0.4, 0},
                                   c + Vec2{s * 0.22, s * 0.32}, c + Vec2{-s * 0.2, s * 0.3}});
            Solid(p, stone, Lit(c, s * 0.4, H(0x8A8A92)), s * 0.03);
            break;
        }
        case Symbol::kBottle:
        {
            Path bottle;
            bottle.AddRoundRect(c.x - s * 0.2, c.y - s * 0.1, s * 0.4, s * 0.5, s * 0.1);
            // The neck ends 0.05 s below the top of the body, so the two parts overlap and share
            // one outline.
            bottle.AddRoundRect(c.x - s * 0.08, c.y - s * 0.45, s * 0.16, s * 0.4, s * 0.04);
            Solid(
                p, bottle,
                Paint::Linear(c - Vec2{s * 0.2, 0}, c + Vec2{s * 0.2, 0}, H(0x70D080), H(0x207040)),
                s * 0.03);
            p.Fill(Path().AddRect(c.x - s * 0.2, c.y + s * 0.05, s * 0.4, s * 0.16), H(0xF2E2B0));
            // The bubbles rise to the right and grow: their radii are 0.04, 0.055 and 0.07 s.
            for (int32_t i = 0; i < 3; ++i)
                p.Fill(Path().AddCircle(c + Vec2{s * (0.25 + 0.05 * i), -s * (0.25 + 0.1 * i)},
                                        s * (0.04 + 0.015 * i)),
                       Rgba::Hex(0xC8F0FF, 0.8f));
            break;
        }
        case Symbol::kCoin:
        {
            Solid(p, Path().AddCircle(c, s * 0.42), Lit(c, s * 0.42, H(0xF2B820)), s * 0.03);
            p.Paint(
                Mask::Fill(Path().AddCircle(c, s * 0.32), {}, p.Width(), p.Height())
                    .Subtract(Mask::Fill(Path().AddCircle(c, s * 0.27), {}, p.Width(), p.Height())),
                H(0xC08010));
            p.Fill(Path().AddStar(c, 5, s * 0.18, s * 0.08, -kPi / 2), H(0xFFF0A0));
            break;
        }
    }
}

} // namespace DataGen
