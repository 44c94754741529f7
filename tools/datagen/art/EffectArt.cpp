/*
 * Paints the play field's pieces from code, each as a vertical strip of equal cells with one cell
 * per animation frame. The list entry drives it: its size is the size of one cell, e.a picks the
 * picture, and e.b varies the colours of the splash and the barrel. Animated pieces hand a drawing
 * lambda to Cells, which gives it a fresh cell, a time and an index, then stacks the results; no
 * state passes from cell to cell. Within a cell later paint covers earlier paint, so a dark grown
 * copy goes down before its shape and remains as an outline.
 */
#include "tools/datagen/art/EffectArt.h"

#include "tools/datagen/art/BirdColors.h"
#include "tools/datagen/art/Path.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

Rgba H(uint32_t rgb, float alpha = 1.0f)
{
    return Rgba::Hex(rgb, alpha);
}

// A static entry counts as one cell whatever its frames field holds. Cells and the lambdas both
// ask here, so the strip's height and the animation steps agree.
int32_t FramesOf(const ListEntry& e)
{
    return e.mode == ImageLists::kStatic ? 1 : e.frames;
}

// Calls draw for every cell of the strip with its picture and time (0 to 1).
Picture Cells(const ListEntry& e, const std::function<void(Picture&, double, int32_t)>& draw)
{
    const int32_t frames = FramesOf(e);
    Picture strip(e.width, e.height * frames);
    for (int32_t f = 0; f < frames; ++f)
    {
        Picture cell(e.width, e.height);
        // Time reaches 1 in the last cell: five frames give 0, 0.25, 0.5, 0.75 and 1. A single
        // frame gets 0, which also avoids dividing by zero.
        draw(cell, frames > 1 ? static_cast<double>(f) / (frames - 1) : 0, f);
        strip.Place(cell, 0, f * e.height);
    }
    return strip;
}

Path FeatherShape(Vec2 c, double length, double angle)
{
    // The outline is laid out along the x axis around the origin, so it must be rotated before it
    // is moved to c; the other order would swing it around the cell's corner.
    const Affine t = Affine::Rotate(angle).Then(Affine::Translate(c.x, c.y));
    Path p;
    // The shaft runs from -length / 2 to length / 2. The control points lie further out on one
    // side (0.32 and 0.25) than on the other (0.2 and 0.18), which makes one vane fuller.
    p.MoveTo(t.Apply({-length * 0.5, 0}))
        .CubicTo(t.Apply({-length * 0.2, -length * 0.32}), t.Apply({length * 0.3, -length * 0.25}),
                 t.Apply({length * 0.5, 0}))
        .CubicTo(t.Apply({length * 0.3, length * 0.18}), t.Apply({-length * 0.2, length * 0.2}),
                 t.Apply({-length * 0.5, 0}))
        .Close();
    return p;
}

} // namespace

Picture EffectArt::Particle(const ListEntry& e)
{
    return Cells(
        e,
        [&](Picture& p, double t, int32_t f)
        {
            const double w = e.width, h = e.height;
            const Vec2 c{w / 2, h / 2};
            switch (e.a)
            {
                case 0:
                {
                    // Gold dust twinkling.
                    const double size = w * (0.5 - 0.18 * std::fabs(std::sin(kPi * t)));
                    p.Fill(Path().AddCircle(c, w * 0.3),
                           Paint::Radial(c, w * 0.45, H(0xFFF4B0), H(0xF0A020, 0.0f)));
                    // The star's size is half the width at t 0 and 1 and shrinks to 0.32 of it at
                    // t 0.5, so the strip ends at the size it began with.
                    p.Fill(Path().AddStar(c, 4, size, size * 0.25, f * 0.4), H(0xFFF8D8));
                    break;
                }
                case 1:
                {
                    // A white spark, tinted by its emitter, dying away.
                    const double size = w * 0.5 * (1 - 0.6 * t);
                    // The halo's centre fades from alpha 0.7 to 0.21 while the star shrinks from
                    // 0.5 to 0.2 of the width. The star itself stays opaque, so it dies by size
                    // alone.
                    p.Fill(Path().AddCircle(c, w * 0.45),
                           Paint::Radial(c, w * 0.5,
                                         H(0xFFFFFF, 0.7f * static_cast<float>(1 - t * 0.7)),
                                         H(0xFFFFFF, 0.0f)));
                    p.Fill(Path().AddStar(c, 4, size, size * 0.18, t), H(0xFFFFFF));
                    break;
                }
                // The turn is divided by the frame count and not by one less: eight frames step by
                // 45 degrees and stop at 315, so a loop does not show the starting angle twice.
                case 2:
                {
                    // A white feather (tinted by the bird) turning as it falls.
                    const double angle = -0.6 + 2 * kPi * f / std::max(1, FramesOf(e));
                    // Taking the shorter side keeps the shaft inside the cell at every angle, also
                    // when the cell is not square.
                    const double len = std::min(w, h) * 0.9;
                    const Mask m = Mask::Fill(FeatherShape(c, len, angle), {}, e.width, e.height);
                    p.Paint(m.Grown(0.7), H(0x9098A8, 0.8f));
                    p.Paint(m, Paint::Linear(c - Vec2{w / 3, h / 3}, c + Vec2{w / 3, h / 3},
                                             H(0xFFFFFF), H(0xD8DEE8)));
                    // The quill starts at the feather's rear end, since a negative radius points
                    // backwards, and stops at 0.42 of the length, short of the tip at 0.5. The
                    // minimum width keeps it visible in small cells.
                    p.Stroke({c + Polar(-len * 0.5, angle), c + Polar(len * 0.42, angle)},
                             std::max(0.8, w * 0.06), H(0xB0B8C8));
                    break;
                }
                case 3:
                {
                    // A splash: a ring of droplets widening and fading. The
                    // big one bursts over a figure on the light board: gold,
                    // with a darker rim that shows on parchment.
                    const bool gold = e.b == 1;
                    // The radius grows from 0.12 to 0.45 of the shorter side, while fade falls
                    // from 1 to 0.3 and scales the alpha of ring and droplets alike.
                    const double r = std::min(w, h) * (0.12 + 0.33 * t);
                    const float fade = static_cast<float>(1 - 0.7 * t);
                    // The ring is a disc with a smaller disc cut out. Its thickness is 4 percent
                    // of the width but at least one pixel: 2.56 at width 64, 1 at width 16.
                    const Mask ring =
                        Mask::Fill(Path().AddCircle(c, r + std::max(1.0, w * 0.04)), {}, e.width,
                                   e.height)
                            .Subtract(Mask::Fill(Path().AddCircle(c, r), {}, e.width, e.height));
                    if (gold)
                        p.Paint(ring.Grown(0.8), H(0xA05A10, 0.6f * fade));
                    p.Paint(ring, gold ? H(0xFFD850, 0.9f * fade) : H(0xE8F8FF, 0.8f * fade));
                    const int32_t drops = w > 32 ? 10 : 6;
                    for (int32_t k = 0; k < drops; ++k)
                    {
                        // Droplets are spaced evenly, 60 degrees apart for six and 36 for ten; the
                        // added 0.3 turns the whole set off the axes.
                        const double a = 2 * kPi * k / drops + 0.3;
                        // The factor 1.25 makes the droplets run outwards faster than the ring, so
                        // the gap between them widens with time.
                        const Vec2 at = c + Polar(r * 1.25 + w * 0.04, a);
                        const double size = std::max(0.8, w * 0.05 * (1 - t * 0.5));
                        if (gold)
                            p.Fill(Path().AddCircle(at, size + 0.8), H(0xA05A10, 0.7f * fade));
                        p.Fill(Path().AddCircle(at, size),
                               gold ? H(0xFFF0A0, fade) : H(0xFFFFFF, 0.9f * fade));
                    }
                    break;
                }
                // Every other value of e.a lands here. The last stop is fully clear at the
                // circle's own radius, so no hard edge shows. Time is not used: all cells of a
                // longer strip would be alike.
                default:
                    // A soft round glow, warm and half clear: the level result
                    // screen lays it over a label's end and under a light
                    // figure, which both stay legible on it.
                    p.Fill(Path().AddCircle(c, w / 2), Paint::Radial(c, w / 2,
                                                                     {{0, H(0xFFE9A0, 0.7f)},
                                                                      {0.3, H(0xFFD870, 0.42f)},
                                                                      {0.65, H(0xFFC850, 0.12f)},
                                                                      {1, H(0xFFC040, 0.0f)}}));
                    break;
            }
        });
}

Picture EffectArt::Deflector(const ListEntry& e)
{
    return Cells(
        e,
        [&](Picture& p, double t, int32_t f)
        {
            const double w = e.width, h = e.height;
            const Vec2 c{w / 2, h / 2};
            // The bumper is built from the outside in: outline, brass, dark socket, then the
            // heart. The socket's radius of 0.3 against the heart's 0.25 leaves a dark ring
            // between them.
            if (e.a == 0)
            {
                // A round bumper of brass with a glowing heart.
                const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
                const Mask body = Mask::Fill(Path().AddCircle(c, w * 0.44), {}, e.width, e.height);
                p.Paint(body.Grown(1), H(0x3A2A10));
                p.Paint(body, Paint::Radial(c - Vec2{w * 0.15, h * 0.15}, w * 0.6, H(0xFFE8A0),
                                            H(0xB07A20)));
                p.Fill(Path().AddCircle(c, w * 0.3), H(0x6A4A18));
                // Only the rim colour pulses; the centre stays white. The mix factor is 0.5 at t
                // 0, 1 at 0.25, 0 at 0.75 and 0.5 again at 1, so the loop closes smoothly.
                p.Fill(Path().AddCircle(c, w * 0.25),
                       Paint::Radial(c, w * 0.25, H(0xFFFFFF),
                                     H(0x40C0FF).Mix(H(0x80FFFF), static_cast<float>(pulse))));
                (void)f;
                // This leaves the lambda for one cell; Cells goes on with the next.
                return;
            }
            // The arrow of the way it turns a shot, bobbing.
            const double lift = 2.5 * std::sin(2 * kPi * t);
            Path arrow;
            // Every corner moves by the same lift, up to 2.5 pixels either way, so the shape stays
            // rigid. The tip has h * 0.12 of room above it, which covers the lift and the 1.2
            // outline from a height of about 31.
            arrow.AddPolygon({{c.x, h * 0.12 - lift},
                              {w * 0.82, h * 0.48 - lift},
                              {w * 0.62, h * 0.48 - lift},
                              {w * 0.62, h * 0.85 - lift},
                              {w * 0.38, h * 0.85 - lift},
                              {w * 0.38, h * 0.48 - lift},
                              {w * 0.18, h * 0.48 - lift}});
            const Mask m = Mask::Fill(arrow, {}, e.width, e.height);
            p.Paint(m.Grown(1.2), H(0x3A2A10, 0.9f));
            // The gradient is tied to the cell and not to the arrow, so the arrow bobs through
            // colours that stand still.
            p.Paint(m, Paint::Linear({0, 0}, {0, h}, H(0xFFF27A), H(0xF0A020)));
        });
}

Picture EffectArt::Watcher(const ListEntry& e)
{
    return Cells(
        e,
        [&](Picture& p, double t, int32_t f)
        {
            const double w = e.width, h = e.height;
            switch (e.a)
            {
                case 0:
                {
                    // The greedy nest at a path's end: a mossy mound with
                    // eyes, its mouth gaping wider as the danger grows.
                    const Vec2 c{64, 30};
                    // This picture uses fixed pixel positions, unlike the other two, so a
                    // different entry size would not scale it. The mound covers x 20 to 108 and y
                    // 3 to 57.
                    Path mound;
                    mound.AddEllipse(c, 44, 27);
                    const Mask body = Mask::Fill(mound, {}, e.width, e.height);
                    p.Paint(body.Grown(1.5), H(0x2A1A0E));
                    p.Paint(body, Paint::Radial(c + Vec2{-12, -12}, 56, H(0xB08A58), H(0x6A4424)));
                    // Twigs round it.
                    for (int32_t k = 0; k < 9; ++k)
                    {
                        // The angles run from 0.95 pi to 2.05 pi. With y pointing down that is
                        // over the top, from just below the centre's height on the left to just
                        // below it on the right.
                        const double a = kPi * (0.95 + 1.1 * k / 8.0);
                        const Vec2 from = c + Vec2{std::cos(a) * 40, std::sin(a) * 24};
                        p.Stroke({from, from + Vec2{std::cos(a) * 9, std::sin(a) * 6 - 2}}, 2.2,
                                 H(0x5A3A1E));
                    }
                    // The atop blend colours only what is already painted, so the moss cannot
                    // spill onto the clear background.
                    p.Fill(Path().AddEllipse(c + Vec2{0, 14}, 40, 9), H(0x5A8A3A, 0.55f), {},
                           Blend::kAtop);
                    // Eye whites where the game puts the pupils.
                    for (const Vec2 eye : {Vec2{58, 22}, Vec2{80, 22}})
                    {
                        const Mask white =
                            Mask::Fill(Path().AddEllipse(eye, 9, 8), {}, e.width, e.height);
                        p.Paint(white.Grown(1.2), H(0x2A1A0E));
                        p.Paint(white, H(0xFFFFFF));
                    }
                    // The opening grows from 2 to 12 pixels: five frames give 2, 4.5, 7, 9.5 and
                    // 12. The lower bound of 1 keeps a single frame from dividing by zero.
                    const double open = 2 + 10.0 * f / std::max(1, FramesOf(e) - 1);
                    const Vec2 mouth{69, 42};
                    const Mask gape =
                        Mask::Fill(Path().AddEllipse(mouth, 13 + open * 0.3, open / 2 + 1.5), {},
                                   e.width, e.height);
                    p.Paint(gape.Grown(1.2), H(0x2A1A0E));
                    p.Paint(gape, Paint::Linear({0, mouth.y - open / 2}, {0, mouth.y + open / 2},
                                                H(0x4A0A0A), H(0xA02A2A)));
                    // The teeth are 4 pixels long and hang from the upper edge, so they appear
                    // only once the opening has room for them; with five frames that is from the
                    // third cell on.
                    if (open > 5)
                        for (double x : {-7.0, 7.0})
                            p.Fill(Path().AddPolygon({{mouth.x + x - 2.5, mouth.y - open / 2},
                                                      {mouth.x + x + 2.5, mouth.y - open / 2},
                                                      {mouth.x + x, mouth.y - open / 2 + 4}}),
                                   H(0xFFFFFF));
                    break;
                }
                case 1:
                    // A dark ball whose gradient centre sits up and left, on the side of the white
                    // highlight, so both suggest the same light.
                    p.Fill(Path().AddCircle({w / 2, h / 2}, w / 2 - 0.6),
                           Paint::Radial({w * 0.4, h * 0.4}, w * 0.6, H(0x4A3A30), H(0x0A0806)));
                    p.Fill(Path().AddCircle({w * 0.36, h * 0.34}, w * 0.16), H(0xFFFFFF, 0.85f));
                    break;
                default:
                {
                    // An alarm eye: a red iris, its lid blinking.
                    const Vec2 c{w / 2, h / 2};
                    const Mask white =
                        Mask::Fill(Path().AddCircle(c, w * 0.45), {}, e.width, e.height);
                    p.Paint(white.Grown(1), H(0x3A0A0A));
                    p.Paint(white, H(0xFFFFFF));
                    p.Fill(Path().AddCircle(c, w * 0.24),
                           Paint::Radial(c, w * 0.24, H(0xFF8060), H(0xC01010)));
                    p.Fill(Path().AddCircle(c, w * 0.1), H(0x200404));
                    const double lid = std::fabs(std::sin(kPi * t)) * 0.85;
                    // The lid is up at t 0 and 1 and covers 85 percent of the height at 0.5. The
                    // threshold skips slivers, including the tiny remainder that sin(kPi) leaves
                    // at t 1. Intersecting with the eye trims the rectangle to its round shape.
                    if (lid > 0.02)
                        p.Paint(Mask::Fill(Path().AddRect(0, 0, w, h * lid), {}, e.width, e.height)
                                    .Intersect(white),
                                H(0xB07040));
                    break;
                }
            }
        });
}

// The barrel alone is animated and goes through Cells. The other parts return a single cell-sized
// picture and do not look at the frame count.
Picture EffectArt::GunPart(const ListEntry& e)
{
    const double w = e.width, h = e.height;
    switch (e.a)
    {
        case 0:
            return Cells(
                e,
                [&](Picture& p, double t, int32_t f)
                {
                    // A barrel standing up from its pivot at (21, 50),
                    // banded in the loaded bird's colour; it kicks back
                    // after a shot and comes up again.
                    const double kick = f == 0 ? 0 : 6 * std::exp(-2.2 * (f - 1));
                    // Values of e.b below 8 select a bird's body colour; others give a neutral
                    // grey band, and Body is not asked for them.
                    const Rgba band = e.b < 8 ? BirdColors::Body(e.b) : H(0x9AA0AA);
                    // The muzzle's y is 4 at rest, jumps to 10 in cell 1 and is back to about 4.7
                    // in cell 2, as the kick decays exponentially.
                    const double top = 4 + kick;
                    Path barrel;
                    // The height is taken from the top so that the lower end stays at the pivot's
                    // y of 50: the barrel shortens from 46 to 40 pixels in the kick. Collar, bands
                    // and bore are placed from top as well and travel with it.
                    barrel.AddRoundRect(21 - 11, top, 22, 50 - top, 5);
                    const Mask m = Mask::Fill(barrel, {}, e.width, e.height);
                    p.Paint(m.Grown(1.2), H(0x1E1A16));
                    p.Paint(
                        m, Paint::Linear({10, 0}, {32, 0},
                                         {{0, H(0x5A3A22)}, {0.3, H(0xB07A48)}, {1, H(0x4A2E18)}}));
                    p.Fill(Path().AddRoundRect(21 - 12.5, top - 1, 25, 7, 3),
                           Paint::Linear({8, 0}, {34, 0}, H(0xC8CCD2), H(0x5A6068)));
                    p.Fill(Path().AddRect(10, top + 14, 22, 6),
                           Paint::Linear({10, 0}, {32, 0}, band.Lighter(0.3f), band.Darker(0.35f)));
                    p.Fill(Path().AddRect(10, top + 26, 22, 3), band.Darker(0.2f));
                    p.Fill(Path().AddEllipse({21, top + 2}, 8, 2.5), H(0x141010));
                    // The muzzle flash belongs to the cell of the strongest kick, where its centre
                    // lies at y 6; with the barrel at rest it would lie on the cell's upper edge.
                    if (f == 1)
                        p.Fill(
                            Path().AddCircle({21, top - 4}, 6),
                            Paint::Radial({21, top - 4}, 7, H(0xFFFFFF, 0.9f), H(0xFFF0C0, 0.0f)));
                    (void)t;
                });
        case 1:
        {
            // The base over the barrel's foot, its axle where the barrel turns.
            Picture p(e.width, e.height);
            // The axle is fixed while the feet follow w and h, so the base is symmetrical about it
            // only at a width of 68.
            const Vec2 axle{34, 12};
            Path base;
            // The curve does not reach its control point at y 0: halfway it passes y 11, so the
            // axle's disc, from y 5 to 19, rises above the base.
            base.MoveTo({4, h - 2})
                .LineTo({10, 22})
                .QuadTo({axle.x, 0}, {w - 10, 22})
                .LineTo({w - 4, h - 2})
                .Close();
            const Mask m = Mask::Fill(base, {}, e.width, e.height);
            p.Paint(m.Grown(1.3), H(0x1E1A16));
            p.Paint(m, Paint::Linear({0, 0}, {0, h}, H(0x8A6A4A), H(0x4A3220)));
            for (double x : {12.0, w - 12})
            {
                // Radius 10 at 12 pixels from the edges leaves 2 pixels, enough for the one-pixel
                // outline.
                const Mask wheel =
                    Mask::Fill(Path().AddCircle({x, h - 12}, 10), {}, e.width, e.height);
                p.Paint(wheel.Grown(1), H(0x1E1A16));
                p.Paint(wheel, Paint::Radial({x - 3, h - 15}, 12, H(0xB0B4BA), H(0x4A4E56)));
                p.Fill(Path().AddCircle({x, h - 12}, 3), H(0x2A2A30));
            }
            p.Fill(Path().AddCircle(axle, 7),
                   Paint::Radial(axle - Vec2{2, 2}, 8, H(0xE8E0C8), H(0x8A7A58)));
            p.Fill(Path().AddCircle(axle, 2.5), H(0x3A2A1A));
            return p;
        }
        case 2:
        {
            // A slot of the rail: a little nest for a waiting bird.
            Picture p(e.width, e.height);
            p.Fill(Path().AddEllipse({w / 2, h * 0.78}, w * 0.47, h * 0.2),
                   Paint::Linear({0, h * 0.6}, {0, h}, H(0xA07848), H(0x5A3A1E)));
            for (int32_t k = 0; k < 9; ++k)
            {
                // Nine twigs spread evenly from x 5 to w - 5. The remainders of k by 2 and 3 shift
                // their ends by up to 2 pixels, so the row looks irregular yet comes out the same
                // on each run.
                const double x = 5 + k * (w - 10) / 8;
                p.Stroke({{x - 3, h * 0.68 + (k % 2) * 2}, {x + 4, h * 0.86 - (k % 3)}}, 1.3,
                         H(0x6A4A28, 0.8f));
            }
            p.Fill(Path().AddEllipse({w / 2, h * 0.72}, w * 0.36, h * 0.08), H(0x3A2412, 0.6f));
            return p;
        }
        case 3:
        {
            // The rope between two nests.
            Picture p(e.width, e.height);
            std::vector<Vec2> rope;
            for (int32_t k = 0; k <= 10; ++k)
            {
                const double x = w * k / 10.0;
                // The sine is zero at both ends, so the rope meets each side edge at 0.7 of the
                // height and sags 3 pixels in the middle.
                rope.push_back({x, h * 0.7 + 3 * std::sin(kPi * k / 10.0)});
            }
            // The wider dark stroke goes first and leaves 0.7 pixel of edge on either side of the
            // light one.
            p.Stroke(rope, 3.4, H(0x5A3A1E));
            p.Stroke(rope, 2.0, H(0xC8A070));
            return p;
        }
        default:
        {
            // The gleam over a waiting bird.
            Picture p(e.width, e.height);
            p.Fill(
                Path().AddEllipse({w * 0.45, h * 0.45}, w * 0.36, h * 0.26),
                Paint::Radial({w * 0.4, h * 0.4}, w * 0.4, H(0xFFFFFF, 0.7f), H(0xFFFFFF, 0.0f)));
            return p;
        }
    }
}

} // namespace DataGen
