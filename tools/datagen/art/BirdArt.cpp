/*
 * Draws a cartoon bird into a Picture from a colour style and a pose. Shapes are built as paths
 * around the body centre in units of the body radius R, turned into picture-sized masks through
 * one body transform, and painted back to front. The feet, eyes and tear are instead built
 * directly in picture pixels, from points that may first pass through that transform. Because
 * later paint covers earlier paint, the order of the steps in Draw decides what hides what.
 */
#include "tools/datagen/art/BirdArt.h"

#include "tools/datagen/art/BirdColors.h"
#include "tools/datagen/art/Path.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// The body's radius at scale 1.
constexpr double R = 15.0;

// A pointed oval from base to tip: a feather, a folded wing, a toe.
Path Feather(Vec2 base, Vec2 tip, double width)
{
    // n is half the width, at right angles to the feather. The control points sit at 1.1 and 0.9
    // of it, and such a curve reaches about three quarters of its control offset, so a width of 4
    // draws roughly 3 across. The floor on the length avoids dividing by zero when base and tip
    // coincide.
    const Vec2 d = tip - base;
    const double len = std::max(1e-6, Length(d));
    const Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
    Path path;
    path.MoveTo(base)
        .CubicTo(base + n * 1.1 + d * 0.15, tip + n * 0.9 - d * 0.35, tip)
        .CubicTo(tip - n * 0.9 - d * 0.35, base - n * 1.1 + d * 0.15, base)
        .Close();
    return path;
}

// A spread wing from the shoulder: angle 0 points straight back, positive
// angles lift it; its tip is fanned into feathers.
Path SpreadWing(Vec2 shoulder, double angle, double length)
{
    const Affine t = Affine::Rotate(angle).Then(Affine::Translate(shoulder.x, shoulder.y));
    // Drawn pointing back along -x, leading edge on top.
    Path wing;
    wing.MoveTo(t.Apply({R * 0.1, -R * 0.12}))
        .CubicTo(t.Apply({-length * 0.3, -R * 0.42}), t.Apply({-length * 0.8, -R * 0.35}),
                 t.Apply({-length, -R * 0.12}));
    // Three feather tips along the trailing edge.
    const double tips[3][2] = {
        {-length * 0.98, R * 0.12}, {-length * 0.78, R * 0.3}, {-length * 0.55, R * 0.38}};
    Vec2 previous = t.Apply({-length, -R * 0.12});
    for (int32_t i = 0; i < 3; ++i)
    {
        // Each notch lies back toward the shoulder and a little above its tip, which makes the gap
        // between feathers. For a length of 23.25 the first tip is at x = -22.8 and its notch at x
        // = -20.0, before turning. The next feather starts from that notch.
        const Vec2 tip = t.Apply({tips[i][0], tips[i][1]});
        const Vec2 notch = t.Apply({tips[i][0] + length * 0.12, tips[i][1] - R * 0.12});
        wing.QuadTo(Lerp(previous, tip, 0.5) + (tip - previous) * 0.0 +
                        t.ApplyVector({-R * 0.08, R * 0.06}),
                    tip);
        wing.LineTo(notch);
        previous = notch;
    }
    wing.CubicTo(t.Apply({-length * 0.3, R * 0.35}), t.Apply({-R * 0.1, R * 0.3}),
                 t.Apply({R * 0.15, R * 0.12}));
    wing.Close();
    return wing;
}

} // namespace

// Looks up the palette first and then derives the rest from it. The outline for colours 1 to 6 is
// a darkened body colour, so the body must be set before it. A colour at or above kCount gets
// markColor -1, which makes Draw leave the mark out.
BirdArt::Style BirdArt::StyleOf(int32_t color)
{
    Style l;
    l.body = BirdColors::Body(color);
    l.belly = BirdColors::Belly(color);
    l.shade = BirdColors::Shade(color);
    l.mark = BirdColors::MarkInk(color);
    l.markColor = color < BirdColors::kCount ? color : -1;
    l.outline = color == 0   ? Rgba::Hex(0x4A5060)
                : color >= 7 ? Rgba::Hex(0x000000)
                             : l.body.Darker(0.62f);
    // Replaces the palette colours fetched above, so the lookups still run with 8. The black
    // outline chosen for colours from 7 up is kept.
    if (color == 8)
    {
        // The last bird of a chain: a dark rogue with a glowing eye.
        l.body = Rgba::Hex(0x2A1E34);
        l.belly = Rgba::Hex(0x4A3A58);
        l.shade = Rgba::Hex(0x0C0810);
        l.pupil = Rgba::Hex(0xFF3A20);
        l.beak = Rgba::Hex(0xE8B020);
        l.spikyCrest = true;
    }
    return l;
}

namespace
{

// Paints the grown shape first and the shape itself over it, so that just a rim of the given width
// stays visible.
void Outlined(Picture& p, const Mask& mask, const Paint& fill, const Rgba& edge, double width)
{
    p.Paint(mask.Grown(width), edge);
    p.Paint(mask, fill);
}

} // namespace

void BirdArt::Draw(Picture& p, int32_t color, Vec2 c, double s, const Pose& pose)
{
    Draw(p, StyleOf(color), c, s, pose);
}

void BirdArt::Draw(Picture& p, const Style& look, Vec2 c, double s, const Pose& pose)
{
    const int32_t w = p.Width(), h = p.Height();
    // The pose offset is scaled with the bird, so a pose looks the same at any size.
    const Vec2 centre{c.x + pose.x * s, c.y + pose.y * s};
    // Squash comes before tilt, so the bird stretches along its own axes rather than the
    // picture's. The translation comes last, so both act about the body centre.
    const Affine body = Affine::Scale(s * pose.squashX, s * pose.squashY)
                            .Then(Affine::Rotate(pose.tilt))
                            .Then(Affine::Translate(centre.x, centre.y));
    auto at = [&](double x, double y) { return body.Apply({x, y}); };
    auto fill = [&](const Path& path) { return Mask::Fill(path, body, w, h); };
    // The floor keeps the outline visible on small birds; it takes over below a scale of about
    // 0.61.
    const double edge = std::max(0.7, 1.15 * s);

    // The feet stand on the ground below the body, whatever its tilt.
    const double groundY = c.y + R * s * 1.05;
    Mask feet;
    if (pose.legs > 0.05)
    {
        for (int32_t side = 0; side < 2; ++side)
        {
            // The second foot runs half a cycle behind the first. A foot is raised while the
            // cosine is positive, which is just when the sine carries it forward; for the rest of
            // the cycle it slides back along the ground. At stride 0 the first foot is 2.7 pixels
            // up at scale 1 and the second is down.
            const double phase = pose.stride < 0 ? 0 : 2 * kPi * (pose.stride + side * 0.5);
            const double swing =
                pose.stride < 0 ? (side ? 0.22 : -0.12) * R : std::sin(phase) * R * 0.38;
            const double lift = pose.stride < 0 ? 0 : std::max(0.0, std::cos(phase)) * R * 0.18;
            // The hip goes through the body transform and follows tilt and squash, while the foot
            // is placed from the ground line, so the leg stretches between them.
            const Vec2 hip = at(R * (side ? 0.2 : -0.15), R * 0.7);
            // Partly tucked legs raise the foot: at legs 0.5 it is 2.25 pixels higher at scale 1.
            const Vec2 foot{centre.x + swing * s + R * 0.08 * s,
                            groundY - lift * s - (1 - pose.legs) * R * 0.3 * s};
            Path toes;
            for (int32_t t = -1; t <= 1; ++t)
                toes.Append(Feather(foot, foot + Vec2{(3.4 + t * 0.4) * s, t * 1.6 * s + 0.6 * s},
                                    1.7 * s));
            Mask leg = Mask::Stroke({hip, Lerp(hip, foot, 0.5), foot}, 1.6 * s, false, w, h);
            feet = feet.Union(leg).Union(Mask::Fill(toes, {}, w, h));
        }
    }

    // Parts behind the body: tail, far wing.
    Path tail;
    // The feathers fan downward and get shorter: the tips run from (-20.7, -3) to (-17.7, 3.6).
    for (int32_t i = 0; i < 3; ++i)
        tail.Append(Feather({-R * 0.6, R * (0.05 + 0.12 * i)},
                            {-R * (1.38 - 0.1 * i), -R * (0.2 - 0.22 * i)}, R * 0.34));
    // A flap of exactly 0 is a spread, level wing. When folded, the far wing stays empty and just
    // the near one is drawn.
    const bool spread = pose.flap >= 0;
    Path farWing, nearWing;
    if (spread)
    {
        // The far wing is lifted a further 0.25 radians and starts further forward, so it shows
        // from behind the near one.
        farWing = SpreadWing({R * 0.15, -R * 0.35}, pose.flap + 0.25, R * 1.45);
        nearWing = SpreadWing({-R * 0.05, -R * 0.15}, pose.flap, R * 1.55);
    }
    else
    {
        const Vec2 shoulder{-R * 0.18, -R * 0.1};
        // Turning about the shoulder keeps the wing attached; a positive angle raises its tip,
        // which points backward.
        const Affine lift = Affine::RotateAbout(pose.wing, shoulder);
        nearWing.Append(Feather(shoulder, {-R * 0.88, R * 0.5}, R * 0.58), lift);
    }
    // The crest: three feathers on the crown, longer when raised.
    Path crest;
    if (look.spikyCrest)
    {
        for (int32_t i = 0; i < 3; ++i)
            crest.Append(Feather({R * (0.05 + 0.18 * i), -R * 0.8},
                                 {R * (-0.3 + 0.3 * i), -R * (1.55 + 0.1 * pose.crest)}, R * 0.22));
    }
    else
    {
        // The factor scales the tips' height above the body centre, not the feather length: fully
        // raised, the middle tip goes from 22.5 to about 28.1.
        const double lift = 1 + 0.25 * pose.crest;
        crest.Append(Feather({R * 0.1, -R * 0.85}, {-R * 0.22, -R * 1.38 * lift}, R * 0.3));
        crest.Append(Feather({R * 0.22, -R * 0.85}, {R * 0.12, -R * 1.5 * lift}, R * 0.32));
        crest.Append(Feather({R * 0.32, -R * 0.82}, {R * 0.5, -R * 1.3 * lift}, R * 0.26));
    }
    Path bodyShape;
    bodyShape.AddEllipse({0, 0}, R * 1.02, R);

    const Mask tailMask = fill(tail), bodyMask = fill(bodyShape), crestMask = fill(crest);
    const Mask nearMask = fill(nearWing);
    const Mask farMask = spread ? fill(farWing) : Mask();
    // One outline round the whole figure, then the parts back to front.
    const Mask figure = bodyMask.Union(tailMask).Union(crestMask).Union(nearMask).Union(farMask);
    // The feet go down before the figure, so the body hides the tops of the legs.
    p.Paint(feet.Grown(edge * 0.8), look.outline);
    p.Paint(feet, Rgba::Hex(0xF29A2A));
    // Growing the union instead of each part keeps outlines from appearing where the parts join.
    p.Paint(figure.Grown(edge), look.outline);
    if (spread)
        p.Paint(farMask, look.body.Mix(look.shade, 0.45f));
    p.Paint(tailMask, Paint::Linear(at(-R * 0.6, 0), at(-R * 1.4, 0), look.body,
                                    look.shade.Mix(look.body, 0.3f)));
    p.Paint(crestMask,
            Paint::Linear(at(0, -R * 0.8), at(0, -R * 1.5), look.body, look.body.Lighter(0.25f)));
    if (look.bodyPaint)
    {
        // A painted body keeps the light and shade of a plain one.
        p.Paint(bodyMask, Paint::Function(look.bodyPaint));
        p.Paint(bodyMask, Paint::Radial(at(-R * 0.35, -R * 0.45), R * 1.7 * s,
                                        {{0, Rgba::Hex(0xFFFFFF, 0.45f)},
                                         {0.4, Rgba{1, 1, 1, 0}},
                                         {1, Rgba::Hex(0x000000, 0.35f)}}));
    }
    else
        p.Paint(bodyMask, Paint::Radial(at(-R * 0.35, -R * 0.45), R * 1.7 * s,
                                        {{0, look.body.Lighter(0.4f)},
                                         {0.42, look.body},
                                         {1, look.shade.Mix(look.body, 0.35f)}}));
    // The belly and its mark, inside the body.
    Path belly;
    // This ellipse pokes slightly past the body at the lower front: its point near (10.6, 11.3) is
    // about 15.5 from the centre. Hence the mask is cut to the body.
    belly.AddEllipse({R * 0.24, R * 0.36}, R * 0.66, R * 0.56);
    p.Paint(fill(belly).Intersect(bodyMask),
            Paint::Linear(at(0, 0), at(0, R), look.belly, look.belly.Mix(look.body, 0.25f)));
    if (look.markColor >= 0)
        p.Paint(
            Mask::Fill(BirdColors::Mark(look.markColor, {R * 0.27, R * 0.4}, R * 0.6), body, w, h)
                .Intersect(bodyMask),
            look.mark);
    if (pose.blush)
        p.Fill(Path().AddEllipse({R * 0.52, R * 0.1}, R * 0.2, R * 0.12),
               Rgba::Hex(0xFF6A8A, 0.45f), body);
    // The near wing over the body, with a line for its feathers.
    p.Paint(nearMask.Grown(edge * 0.7), look.outline.Faded(0.8f));
    p.Paint(nearMask,
            Paint::Linear(at(0, -R * 0.3), at(0, R * 0.6), look.body.Mix(look.shade, 0.15f),
                          look.shade.Mix(look.body, 0.25f)));

    // Eyes: the nearer one larger, both toward the front of the face.
    struct Eye
    {
        Vec2 at;
        double rx, ry;
    };
    const Eye eyes[2] = {{{R * 0.2, -R * 0.3}, R * 0.25, R * 0.32},
                         {{R * 0.64, -R * 0.28}, R * 0.19, R * 0.29}};
    const Rgba ink = Rgba::Hex(0x1A1410);
    for (int32_t i = 0; i < 2; ++i)
    {
        const Eye& e = eyes[i];
        const Vec2 ec = at(e.at.x, e.at.y);
        // Eye shapes are built in picture pixels around the transformed centre, so scale and
        // squash must be applied to their radii by hand.
        const double rx = e.rx * s * pose.squashX, ry = e.ry * s * pose.squashY;
        switch (pose.eyes)
        {
            case Eyes::kClosed:
            case Eyes::kHappy:
            {
                // An arc: down for shut, up for happy.
                const double bend = pose.eyes == Eyes::kHappy ? -1 : 1;
                // Nine points along a parabola. A shut eye has its middle 0.35 ry below the centre
                // and its ends 0.1 ry above; a happy one is mirrored.
                std::vector<Vec2> arc;
                for (int32_t k = 0; k <= 8; ++k)
                {
                    const double t = -1 + k / 4.0;
                    arc.push_back(ec + Vec2{t * rx * 0.95,
                                            (bend * (1 - t * t) * ry * 0.45) - bend * ry * 0.1});
                }
                p.Stroke(arc, std::max(1.0, 1.4 * s), ink);
                break;
            }
            case Eyes::kSquint:
            {
                // The sign flips for the farther eye, so the two chevrons point at each other.
                const double dir = i == 0 ? 1 : -1;
                p.Stroke({ec + Vec2{-rx * dir, -ry * 0.6}, ec + Vec2{rx * 0.7 * dir, 0},
                          ec + Vec2{-rx * dir, ry * 0.6}},
                         std::max(1.0, 1.4 * s), ink);
                break;
            }
            default:
            {
                const bool wide = pose.eyes == Eyes::kWide || pose.eyes == Eyes::kCrazy;
                const double grow = wide ? 1.15 : 1.0;
                Path white;
                white.AddEllipse(ec, rx * grow, ry * grow, pose.tilt);
                const Mask whiteMask = Mask::Fill(white, {}, w, h);
                p.Paint(whiteMask.Grown(std::max(0.6, 0.8 * s)), look.outline.Faded(0.9f));
                p.Paint(whiteMask, Rgba::Hex(0xFFFFFF));
                // The crazy look replaces the pose's look direction with a fixed one for each eye.
                double lx = pose.lookX, ly = pose.lookY;
                if (pose.eyes == Eyes::kCrazy)
                    lx = i == 0 ? -0.6 : 0.7, ly = i == 0 ? 0.5 : -0.5;
                const double pr = (wide ? 0.45 : 0.62) * std::min(rx, ry);
                // The travel is scaled by the room left between pupil and white. For the nearer
                // eye at scale 1, rx is 3.75 and the pupil 2.33, so a look of 1 moves it 1.14
                // pixels sideways. It also rests slightly low, and the mask below trims whatever
                // leaves the white.
                const Vec2 pc = ec + Vec2{lx * (rx - pr) * 0.8, ly * (ry - pr) * 0.8 + ry * 0.12};
                p.Paint(Mask::Fill(Path().AddCircle(pc, pr), {}, w, h).Intersect(whiteMask),
                        look.pupil);
                p.Fill(Path().AddCircle(pc + Vec2{-pr * 0.35, -pr * 0.4}, pr * 0.35),
                       Rgba::Hex(0xFFFFFF, 0.9f));
                // Lids come down from above; sad ones slant down outward.
                double lids = pose.lids;
                if (pose.eyes == Eyes::kSad)
                    lids = std::max(lids, 0.35);
                if (lids > 0.01)
                {
                    const double slant = pose.eyes == Eyes::kSad ? (i == 0 ? -0.35 : 0.35) : 0;
                    // The lid's edge runs from the top of the white at 0 to its bottom at 1; at
                    // the sad minimum of 0.35 it lies 0.3 ry above the centre.
                    const double edgeY = -ry * grow + 2 * ry * grow * lids;
                    const Affine lidT =
                        Affine::RotateAbout(slant, {0, 0}).Then(Affine::Translate(ec.x, ec.y));
                    Path lid;
                    // Much larger than the eye, so that it still covers the upper part once
                    // slanted; the intersection trims it to shape.
                    lid.AddRect(-rx * 2, -ry * 3, rx * 4, ry * 3 + edgeY);
                    const Mask lidMask =
                        Mask::Fill(lid, lidT, w, h).Intersect(whiteMask.Grown(0.5));
                    p.Paint(lidMask, look.body.Mix(look.shade, 0.2f));
                    p.Stroke({lidT.Apply({-rx * 1.05, edgeY}), lidT.Apply({rx * 1.05, edgeY})},
                             std::max(0.8, 1.0 * s), look.outline);
                }
                if (pose.eyes == Eyes::kSad)
                {
                    // Brows raised toward the middle.
                    const double dir = i == 0 ? -1 : 1;
                    p.Stroke({ec + Vec2{-dir * rx * 0.9, -ry * 1.35},
                              ec + Vec2{dir * rx * 0.5, -ry * 1.05}},
                             std::max(1.0, 1.3 * s), look.outline);
                }
                break;
            }
        }
    }
    if (pose.tear)
    {
        // Only the anchor follows the body transform, so the drop hangs upright on a tilted bird.
        const Vec2 tc = at(R * 0.1, R * 0.1);
        Path drop;
        drop.MoveTo(tc + Vec2{0, -3.2 * s})
            .CubicTo(tc + Vec2{1.2 * s, -1 * s}, tc + Vec2{2.2 * s, 0.5 * s}, tc + Vec2{0, 2.2 * s})
            .CubicTo(tc + Vec2{-2.2 * s, 0.5 * s}, tc + Vec2{-1.2 * s, -1 * s},
                     tc + Vec2{0, -3.2 * s})
            .Close();
        p.Fill(drop, Rgba::Hex(0x7AC8FF, 0.9f));
    }

    // The beak, its halves parting as it opens.
    const Vec2 root{R * 0.8, -R * 0.06};
    const double open = pose.beak * 0.5;
    Path upper, lower;
    upper.AddPolygon({{root.x - R * 0.06, root.y - R * 0.2},
                      {root.x + R * 0.56, root.y + R * 0.03},
                      {root.x, root.y + R * 0.06}});
    lower.AddPolygon({{root.x, root.y + R * 0.02},
                      {root.x + R * 0.4, root.y + R * 0.08},
                      {root.x - R * 0.04, root.y + R * 0.24}});
    // The halves turn about the root in body units before the body transform, so the beak follows
    // tilt and squash. Fully open, the upper half lifts 0.5 radians and the lower drops 0.45.
    const Affine up = Affine::RotateAbout(-open, root).Then(body);
    const Affine down = Affine::RotateAbout(open * 0.9, root).Then(body);
    // The mouth is painted before the beak, which covers its rim, and it grows taller as the beak
    // opens.
    if (pose.beak > 0.05)
        p.Fill(Path().AddEllipse({root.x + R * 0.12, root.y + R * 0.06}, R * 0.22,
                                 R * 0.18 * pose.beak),
               Rgba::Hex(0x6A1A14), body);
    // Joined into one mask, the halves share one outline and one gradient. They overlap slightly
    // when closed, so no gap shows.
    const Mask beakMask = Mask::Fill(upper, up, w, h).Union(Mask::Fill(lower, down, w, h));
    Outlined(p, beakMask,
             Paint::Linear(at(root.x, root.y - R * 0.2), at(root.x, root.y + R * 0.25),
                           look.beak.Lighter(0.25f), look.beak.Darker(0.2f)),
             look.outline.Mix(look.beak.Darker(0.6f), 0.5f), std::max(0.6, 0.8 * s));
}

} // namespace DataGen
