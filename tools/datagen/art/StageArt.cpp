/*
 * Draws the pictures of a stage in code and saves them. Write asks Draw for a picture, and Draw
 * picks a routine from the picture's name. The stage number indexes a table of colours and also
 * selects the motifs, so both must agree on what a number stands for. Scenery supplies the
 * landscape pieces, while poles, track, tubes and signs are built here from paths. Seeds are
 * constants offset by the stage or by a piece's number, so neighbouring pieces differ in shape.
 */
#include "tools/datagen/art/StageArt.h"

#include "tools/datagen/art/Noise.h"
#include "tools/datagen/art/Path.h"
#include "tools/datagen/art/PictureFile.h"
#include "tools/datagen/art/Scenery.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
using TreeKind = Scenery::TreeKind;

Rgba H(uint32_t rgb)
{
    return Rgba::Hex(rgb);
}

// The colours of a stage's landscape and of the pieces drawn over it.
struct Theme
{
    // Where the middle layer is open water, these two colour the water instead.
    Rgba hillTop, hillBottom; // middle layer
    Rgba nearTop, nearBottom; // near layer
    Rgba leaves, trunk;
    TreeKind tree;
    Rgba track, trackAlt, trackEdge;
    Rgba tube;
    Rgba pole, poleAccent;
    Rgba flowerA, flowerB;
};

// The row is the stage number, which the stage tests further down also use, so rows cannot change
// places on their own. Values go by position in the order of the fields above; a swapped colour
// still compiles. A stage is used as an index directly and must lie between 0 and kStageCount - 1.
const Theme kThemes[kStageCount] = {
    // Meadow.
    {H(0x8CC75C), H(0x4E8C36), H(0x63AD41), H(0x2C6420), H(0x4F9A3A), H(0x7A5434), TreeKind::kRound,
     H(0xE2C48A), H(0xF08A5A), H(0x5A3A1E), H(0x4DB6A4), H(0x9A6A3E), H(0x4E9A3A), H(0xFFE04A),
     H(0xF7F4F0)},
    // Lagoon.
    {H(0x44C4DA), H(0x17729F), H(0xF2DAA4), H(0xD2A765), H(0x3E9E4A), H(0x9C7A4E), TreeKind::kPalm,
     H(0xF5E7C4), H(0x6ED0E0), H(0x7A5A32), H(0xF08A6A), H(0xC8A66A), H(0x3FAE8E), H(0xFF7F9F),
     H(0xFFD35A)},
    // Canyon.
    {H(0xD9A262), H(0x9A5E30), H(0xBC8045), H(0x6A3F1E), H(0xE2902E), H(0x6A4428), TreeKind::kRound,
     H(0xF3D7A6), H(0xE86A4A), H(0x5E3418), H(0xD8703E), H(0xD9A872), H(0xB84A2A), H(0xFFB03A),
     H(0xFBE8C0)},
    // Mountain lake.
    {H(0x6DB2D8), H(0x2A6690), H(0x6F9452), H(0x36552A), H(0x2F6A4A), H(0x5A4632), TreeKind::kPine,
     H(0xE8EEF4), H(0x9AD06A), H(0x3E4A58), H(0x6E8EC0), H(0xE6E2DA), H(0x3C6A8A), H(0xB8A6F0),
     H(0xFFFFFF)},
    // Dusk.
    {H(0x6A5698), H(0x2E2656), H(0x40356C), H(0x1C1634), H(0x2F6470), H(0x3E3048), TreeKind::kRound,
     H(0xF2D6F0), H(0x8AE0F0), H(0x3A2450), H(0xA05AC8), H(0x6E6680), H(0xF2B84A), H(0xFF8AD0),
     H(0x8AF0FF)},
};

// A capsule from a to b of the given radius.
Path Capsule(Vec2 a, Vec2 b, double radius)
{
    const Vec2 d = b - a;
    const double len = Length(d);
    // With both ends at one point the angle falls back to 0 and the two arcs form a circle.
    const double angle = len > 0 ? std::atan2(d.y, d.x) : 0.0;
    Path path;
    std::vector<Vec2> points;
    constexpr int32_t kArc = 12;
    // Half a turn about b and then the other half about a, 13 points each. Since the second arc
    // starts on the side where the first stopped, the polygon's joins become the straight sides.
    for (int32_t i = 0; i <= kArc; ++i)
        points.push_back(b + Polar(radius, angle - kPi / 2 + kPi * i / kArc));
    for (int32_t i = 0; i <= kArc; ++i)
        points.push_back(a + Polar(radius, angle + kPi / 2 + kPi * i / kArc));
    return path.AddPolygon(points);
}

// A rounded bead of the track: an edge, a lit body and a gleam.
void Bead(Picture& p, const Path& shape, const Rgba& color, const Rgba& edge, Vec2 light, Vec2 dark)
{
    const Mask body = Mask::Fill(shape, {}, p.Width(), p.Height());
    p.Paint(body, edge);
    // Shrinks about the midpoint of light and dark: moved to the origin, scaled to 0.78, moved
    // back. Scaling alone would pull the shape toward the picture's corner, so the two points must
    // straddle the shape's centre. What the smaller body leaves uncovered is the outline, 0.77
    // pixels wide at radius 3.5.
    const Mask inner =
        Mask::Fill(shape,
                   Affine::Translate(-0.5 * (light.x + dark.x), -0.5 * (light.y + dark.y))
                       .Then(Affine::Scale(0.78))
                       .Then(Affine::Translate(0.5 * (light.x + dark.x), 0.5 * (light.y + dark.y))),
                   p.Width(), p.Height());
    p.Paint(inner, Paint::Linear(light, dark, color.Lighter(0.35f), color.Darker(0.15f)));
}

// The backdrop. Suns, clouds, islands and mesas sit at fixed pixels, while ridges take the width
// as their period, so a wider picture stretches the ridges but leaves those in place.
Picture Layer0(Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const double w = size.width;
    switch (stage)
    {
        case 0:
        {
            Scenery::Sky(p, {{0, H(0x4A98DE)}, {0.42, H(0x8CC6EE)}, {0.62, H(0xD6EEF8)}},
                         size.height, 1);
            Scenery::Glow(p, {640, 95}, 170, Rgba::Hex(0xFFF6D0, 0.75f));
            p.Fill(Path().AddCircle({640, 95}, 30), Rgba::Hex(0xFFFBE8, 0.95f));
            const double clouds[][4] = {{120, 90, 190, 60},
                                        {380, 150, 150, 44},
                                        {560, 60, 120, 36},
                                        {720, 190, 170, 50},
                                        {260, 240, 120, 32}};
            for (int32_t i = 0; i < 5; ++i)
                Scenery::Cloud(p, {clouds[i][0], clouds[i][1]}, clouds[i][2], clouds[i][3],
                               H(0xFFFFFF), H(0xC4DDF0), 10 + i);
            Scenery::Ridge(p, 215, 335, 0.65, w, H(0xAFC8E0), H(0x82A2C6), 21);
            Scenery::Ridge(p, 290, 380, 0.2, w, H(0x9CC79A), H(0x6FA37C), 22);
            break;
        }
        case 1:
        {
            // A separate picture of 301 rows holds the sky, so its lower edge trims whatever
            // reaches past the horizon.
            Picture sky(size.width, 301);
            Scenery::Sky(sky, {{0, H(0x2F9FDB)}, {0.55, H(0x88D3F1)}, {1, H(0xE0F6FB)}}, 301, 2);
            Scenery::Glow(sky, {170, 80}, 150, Rgba::Hex(0xFFF8D8, 0.8f));
            sky.Fill(Path().AddCircle({170, 80}, 26), Rgba::Hex(0xFFFDF0, 0.95f));
            const double clouds[][4] = {{420, 70, 200, 56},
                                        {660, 130, 160, 46},
                                        {90, 200, 130, 36},
                                        {330, 210, 110, 30},
                                        {760, 40, 120, 34}};
            for (int32_t i = 0; i < 5; ++i)
                Scenery::Cloud(sky, {clouds[i][0], clouds[i][1]}, clouds[i][2], clouds[i][3],
                               H(0xFFFFFF), H(0xBFE0EE), 30 + i);
            // Far islands on the horizon.
            const double islands[][3] = {{250, 70, 14}, {520, 120, 20}, {700, 50, 10}};
            for (const auto& island : islands)
            {
                Path hump;
                // Centred on the horizon row, so the lower half falls outside the picture and a
                // low dome is left.
                hump.AddEllipse({island[0], 301}, island[1], island[2]);
                sky.Fill(hump,
                         Paint::Linear({0, 301 - island[2]}, {0, 301}, H(0x6FAEB2), H(0x9CCDCF)));
            }
            sky.Fill(Path().AddRect(0, 297, w, 4), Rgba::Hex(0xFFFFFF, 0.35f));
            p.Place(sky, 0, 0);
            break;
        }
        case 2:
        {
            Scenery::Sky(
                p, {{0, H(0x5E9ED2)}, {0.3, H(0xA9CCE0)}, {0.5, H(0xF5D9A6)}, {0.65, H(0xF2B677)}},
                size.height, 3);
            Scenery::Glow(p, {260, 230}, 230, Rgba::Hex(0xFFE8A8, 0.8f));
            p.Fill(Path().AddCircle({260, 230}, 40), Rgba::Hex(0xFFF4D6, 0.95f));
            const double clouds[][4] = {
                {540, 80, 210, 40}, {150, 110, 150, 30}, {700, 170, 140, 28}};
            for (int32_t i = 0; i < 3; ++i)
                Scenery::Cloud(p, {clouds[i][0], clouds[i][1]}, clouds[i][2], clouds[i][3],
                               H(0xFFF2DC), H(0xE8B48A), 40 + i);
            // Flat-topped mesas in the haze, then nearer rounded hills.
            const double mesas[][4] = {
                {60, 250, 170, 0}, {330, 230, 120, 1}, {560, 262, 200, 2}, {790, 240, 110, 3}};
            for (const auto& m : mesas)
            {
                const double half = m[2] / 2;
                Path mesa;
                // The sides flare by 30 and 34 pixels on the way down to row 360. For the first
                // mesa, centred at 60 and 170 wide, the flat top runs from x -17 to 139 and the
                // foot from -55 to 179.
                mesa.AddPolygon({{m[0] - half - 30, 360},
                                 {m[0] - half, m[1] + 8},
                                 {m[0] - half + 8, m[1]},
                                 {m[0] + half - 6, m[1]},
                                 {m[0] + half, m[1] + 10},
                                 {m[0] + half + 34, 360}});
                p.Fill(mesa,
                       Paint::Linear({m[0] - half, 0}, {m[0] + half, 0}, H(0xE2A278), H(0xB9714E)));
                for (int32_t band = 1; band < 4; ++band)
                    p.Fill(Path().AddRect(m[0] - half - 40, m[1] + band * 22, m[2] + 80, 3),
                           Rgba::Hex(0x8E4E32, 0.25f), {}, Blend::kAtop);
            }
            Scenery::Ridge(p, 300, 380, 0.25, w, H(0xD8A070), H(0xB07048), 23);
            break;
        }
        case 3:
        {
            // Painted at full size and cropped on the way out: the ridges fill to the bottom, and
            // the crop drops what lies from row 325 on.
            Picture land(size.width, size.height);
            Scenery::Sky(land, {{0, H(0x3A7ECC)}, {0.5, H(0x9AC7EB)}, {0.95, H(0xDDEFF8)}}, 330, 4);
            const double clouds[][4] = {
                {150, 60, 170, 40}, {470, 40, 140, 34}, {690, 110, 190, 44}};
            for (int32_t i = 0; i < 3; ++i)
                Scenery::Cloud(land, {clouds[i][0], clouds[i][1]}, clouds[i][2], clouds[i][3],
                               H(0xFFFFFF), H(0xC8D8EA), 50 + i);
            // The last argument is the snow line: snow covers the rock above row 185, give or take
            // the facet noise.
            Scenery::Ridge(land, 95, 300, 0.8, w, H(0xB4C4DA), H(0x6A80A4), 24, 185);
            Scenery::Ridge(land, 250, 320, 0.3, w, H(0x6C9484), H(0x446A5C), 25);
            // A shore of pines along the water's edge.
            Random random(26);
            // Starts and ends 10 pixels beyond the sides, so that trees cut by the edges fill the
            // corners. Steps are 7 to 15 pixels and a pine spreads 0.6 of its height, 13 to 28
            // pixels, so neighbours largely overlap into one shore.
            for (double x = -10; x < w + 10; x += random.Range(7, 15))
                Scenery::Tree(land, TreeKind::kPine, {x, 324 + random.Range(-1, 2)},
                              random.Range(22, 46),
                              H(0x2C5A46).Mix(H(0x3E6E4A), static_cast<float>(random.Unit())),
                              H(0x4A3A2A), 300 + static_cast<uint32_t>(x));
            land.Fill(Path().AddRect(0, 322, w, 3), H(0x4E6A3A));
            p.Place(land.Crop(0, 0, size.width, 325), 0, 0);
            break;
        }
        default:
        {
            Scenery::Sky(
                p, {{0, H(0x1D1A45)}, {0.3, H(0x463373)}, {0.55, H(0xA95E82)}, {0.7, H(0xF09B6C)}},
                size.height, 5);
            Random random(27);
            for (int32_t i = 0; i < 140; ++i)
            {
                const Vec2 c{random.Range(0, w), random.Range(0, 230) * random.Range(0.4, 1.0)};
                // Stars pale toward the horizon: the factor is 1 at the top, 0.5 at row 150 and
                // still above 0.23 at row 230, the lowest a star can lie, so it stays positive.
                const float bright =
                    static_cast<float>(random.Range(0.35, 1.0)) * static_cast<float>(1 - c.y / 300);
                p.Fill(Path().AddCircle(c, random.Range(0.5, 1.3)), Rgba::Hex(0xFFF8F0, bright));
            }
            Scenery::Glow(p, {630, 100}, 110, Rgba::Hex(0xFFE8F0, 0.45f));
            Path moon;
            moon.AddCircle({630, 100}, 30);
            // A smaller disc shifted right and up is taken out of the moon, which leaves a
            // crescent open to the upper right.
            const Mask crescent = Mask::Fill(moon, {}, p.Width(), p.Height())
                                      .Subtract(Mask::Fill(Path().AddCircle({646, 90}, 27), {},
                                                           p.Width(), p.Height()));
            p.Paint(crescent, H(0xFFF4DC));
            const double clouds[][4] = {
                {200, 150, 210, 30}, {470, 210, 170, 26}, {760, 250, 150, 24}};
            for (int32_t i = 0; i < 3; ++i)
                Scenery::Cloud(p, {clouds[i][0], clouds[i][1]}, clouds[i][2], clouds[i][3],
                               Rgba::Hex(0xE8A0B8, 0.9f), Rgba::Hex(0x7A4A86, 0.9f), 60 + i);
            Scenery::Ridge(p, 270, 370, 0.55, w, H(0x7A5894), H(0x523A70), 28);
            Scenery::Ridge(p, 320, 400, 0.2, w, H(0x5A4480), H(0x3E2E62), 29);
            break;
        }
    }
    return p;
}

// Stages 1 and 3 get water and return early; the others get two hills with trees and bushes.
// Positions and sizes are drawn from random before Wrapped is called, since a second copy must
// match the first.
Picture Layer1(Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const Theme& t = kThemes[stage];
    const double w = size.width;
    if (stage == 1 || stage == 3)
    {
        // Open water: deeper toward the bottom, streaks of light across.
        const bool lake = stage == 3;
        const std::vector<Paint::Stop> stops =
            lake
                ? std::vector<Paint::Stop>{{0, H(0x7DBAD8)}, {0.15, H(0x5E9FC8)}, {1, t.hillBottom}}
                : std::vector<Paint::Stop>{{0, H(0x5CCFE0)}, {0.4, t.hillTop}, {1, t.hillBottom}};
        Scenery::Sky(p, stops, size.height, 70 + stage);
        Random random(71 + stage);
        if (lake)
        {
            // The dark shore mirrored at the top.
            const Paint mirrored = Paint::Function(
                [&](double x, double y)
                {
                    // The noise repeats after 20 units of 40 pixels, that is 800 pixels, so the
                    // sides meet when the width is a multiple of 800.
                    const double n = Noise::FractalTiled(x / 40.0, 0.3, 3, 20.0, 80);
                    const double depth = 10 + 8 * n;
                    // Dark down to a wavering depth, then fading out over a few rows. With n 0 the
                    // depth is 10: alpha is 0.7 through row 8, 0.5 at row 10 and 0 from row 13.
                    const float a = static_cast<float>(std::clamp((depth - y) / 6 + 0.5, 0.0, 0.7));
                    return Rgba::Hex(0x2E5A4A, a);
                });
            p.Paint(Mask::Fill(Path().AddRect(0, 0, w, 30), {}, p.Width(), p.Height()), mirrored);
        }
        for (int32_t i = 0; i < (lake ? 90 : 70); ++i)
        {
            const double y = random.Range(lake ? 20 : 4, size.height - 4);
            const double depth = y / size.height;
            const double len = random.Range(12, 60) * (0.4 + depth);
            const double x = random.Range(0, w);
            const float alpha = static_cast<float>(random.Range(0.12, 0.3) * (1.1 - depth * 0.6));
            Scenery::Wrapped(x, len, w,
                             [&](double at) {
                                 p.Fill(Path().AddEllipse({at, y}, len, 0.8 + depth * 1.5),
                                        Rgba::Hex(0xFFFFFF, alpha));
                             });
        }
        return p;
    }
    // The far crest makes one wave across the width and the near one two; whole numbers are needed
    // for the layer to tile. Both lines also set where trees and bushes stand.
    const auto far = Scenery::HillLine(stage == 4 ? 100 : 92, 20, 1, w, 90 + stage);
    const auto near = Scenery::HillLine(stage == 4 ? 165 : 155, 16, 2, w, 95 + stage);
    Scenery::Hill(p, far, t.hillTop, t.hillTop.Mix(t.hillBottom, 0.6f), 0.25, 100 + stage);
    Random random(110 + stage);
    // Trees along the far crest, then the nearer hill in front of their feet.
    const int32_t trees = 6;
    for (int32_t i = 0; i < trees; ++i)
    {
        // One tree to a slot, at 0.1 to 0.9 of it, so trees spread out without lining up. At width
        // 800 a slot is 133 pixels.
        const double x = (i + random.Range(0.1, 0.9)) * w / trees;
        const double h = random.Range(48, 78);
        const Rgba leaves = t.leaves.Mix(t.hillTop, static_cast<float>(random.Range(0, 0.3)));
        const uint32_t seed = 120 + i + 10 * stage;
        // Calling far with the copy's own x gives the same height, as the line repeats over w, and
        // the shared seed gives the copy the same shape. The foot is 6 pixels below the crest so
        // that no gap shows on a slope.
        Scenery::Wrapped(x, h * 0.35, w,
                         [&](double at) {
                             Scenery::Tree(p, t.tree, {at, far(at) + 6}, h, leaves, t.trunk, seed);
                         });
    }
    Scenery::Hill(p, near, t.hillTop.Mix(t.hillBottom, 0.25f), t.hillBottom, 0.3, 130 + stage);
    for (int32_t i = 0; i < 5; ++i)
    {
        const double x = random.Range(0, w);
        const double bw = random.Range(26, 44);
        const uint32_t seed = 140 + i + 10 * stage;
        // Bush puffs reach past half the width, to about 0.65 of it, so the full width is passed
        // as the half-width.
        Scenery::Wrapped(
            x, bw, w,
            [&](double at) {
                Scenery::Bush(p, {at, near(at) + 8}, bw, t.leaves.Mix(t.hillBottom, 0.3f), seed);
            });
    }
    if (stage == 4)
    {
        // Fireflies over the hills.
        for (int32_t i = 0; i < 26; ++i)
        {
            const Vec2 c{random.Range(6, w - 6), random.Range(70, size.height - 20)};
            Scenery::Glow(p, c, 7, Rgba::Hex(0xFFF08A, 0.55f));
            p.Fill(Path().AddCircle(c, 1.2), H(0xFFFBD0));
        }
    }
    return p;
}

Picture Layer2(Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const Theme& t = kThemes[stage];
    const double w = size.width;
    // The ground starts near row 34 and is drawn first; stones, plants and flowers follow and take
    // their height from the same line.
    const auto line = Scenery::HillLine(34, 9, stage == 1 ? 1 : 2, w, 200 + stage);
    Random random(210 + stage);
    Scenery::Hill(p, line, t.nearTop, t.nearBottom, stage == 1 ? 0.5 : 0.35, 220 + stage);
    // Stones half sunk in the ground.
    for (int32_t i = 0; i < 4; ++i)
    {
        const double x = random.Range(0, w);
        const double rw = random.Range(14, 30);
        const Rgba stone = stage == 1 ? H(0xD8CFC2) : stage == 4 ? H(0x4A4468) : H(0x9A948A);
        const uint32_t seed = 230 + i + 10 * stage;
        // Measured down from the crest. A stone is at most about 30 * 0.55 * 1.05 = 17.3 pixels
        // tall, so with 18 or more it stays under the skyline at its centre.
        const double y = random.Range(18, 60);
        Scenery::Wrapped(x, rw, w,
                         [&](double at) {
                             Scenery::Rock(p, {at, line(at) + y}, rw, rw * 0.55, stone, seed);
                         });
    }
    switch (stage)
    {
        case 1:
        {
            // Shells, starfish and tufts of dune grass on the sand.
            for (int32_t i = 0; i < 10; ++i)
            {
                const Vec2 c{random.Range(8, w - 8), 0};
                const double y = line(c.x) + random.Range(14, 90);
                // Four of the ten, i 0, 3, 6 and 9, are starfish and the others shells. Their
                // centres keep 8 pixels from the sides, more than a starfish's radius of 7, so no
                // copies are needed.
                if (i % 3 == 0)
                {
                    Path star;
                    star.AddStar({c.x, y}, 5, 7, 3, random.Range(0, kPi));
                    p.Fill(star, Paint::Radial({c.x, y}, 7, H(0xFFB070), H(0xE0603A)));
                }
                else
                {
                    Path shell;
                    for (int32_t r = 0; r < 5; ++r)
                    {
                        // Five ribs fan out 0.32 radians apart around straight up, from -0.64 to
                        // 0.64. Adding a quarter turn lays the long radius of the ellipse along
                        // its rib.
                        const double a = -kPi / 2 + (r - 2) * 0.32;
                        shell.AddEllipse(Vec2{c.x, y} + Polar(3.2, a), 1.8, 4.2, a + kPi / 2);
                    }
                    p.Fill(shell,
                           Paint::Linear({c.x, y - 6}, {c.x, y + 2}, H(0xFFF2E8), H(0xF0B8A8)));
                }
            }
            Scenery::Grass(p, line, 0, w, 0.12, 20, H(0x7FA65A), H(0xC6D98A), 240, w);
            break;
        }
        case 3:
        {
            // Reeds with brown heads.
            for (int32_t i = 0; i < 14; ++i)
            {
                const double x = random.Range(0, w);
                const double h = random.Range(26, 44);
                const double lean = random.Range(-4, 4);
                Scenery::Wrapped(
                    x, 8, w,
                    [&](double at)
                    {
                        const Vec2 base{at, line(at) + 4};
                        p.Stroke({base, base + Vec2{lean * 0.5, -h * 0.5}, base + Vec2{lean, -h}},
                                 1.6, H(0x5E7A3A));
                        // The head is centred 4 pixels below the tip with a long radius of 6, so
                        // it covers the stalk's end.
                        p.Fill(Path().AddEllipse(base + Vec2{lean, -h + 4}, 2.2, 6, lean * 0.02),
                               H(0x7A4E2A));
                    });
            }
            Scenery::Grass(p, line, 0, w, 0.7, 14, t.nearBottom, t.nearTop.Lighter(0.2f), 250, w);
            break;
        }
        default:
        {
            const Rgba dark = stage == 2 ? H(0x8A6A30) : t.nearBottom;
            const Rgba light = stage == 2   ? H(0xE8C870)
                               : stage == 4 ? H(0x5A6A9A)
                                            : t.nearTop.Lighter(0.25f);
            Scenery::Grass(p, line, 0, w, stage == 2 ? 0.35 : 0.9, stage == 2 ? 14 : 17, dark,
                           light, 260 + stage, w);
            const int32_t flowers = stage == 0 ? 16 : stage == 4 ? 9 : 5;
            for (int32_t i = 0; i < flowers; ++i)
            {
                const double x = random.Range(0, w);
                const double y = random.Range(2, 40);
                const double s = random.Range(3.5, 5.5);
                const Rgba petals = i % 2 ? t.flowerA : t.flowerB;
                const bool glow = stage == 4;
                Scenery::Wrapped(
                    x, s * 2, w,
                    [&](double at)
                    {
                        const Vec2 c{at, line(at) + y};
                        if (glow)
                            Scenery::Glow(p, c, s * 3.2, petals.Faded(0.5f));
                        // The stem is drawn before the flower so that the petals and heart cover
                        // its upper end.
                        p.Stroke({c, c + Vec2{0, 8}}, 1.2, H(0x3E6A2A).Darker(glow ? 0.4f : 0.0f));
                        Scenery::Flower(p, c, s, petals, glow ? H(0xFFFFFF) : H(0xF2A62A));
                    });
            }
            break;
        }
    }
    return p;
}

} // namespace

Picture StageArt::FarLayer(Size size, int32_t stage)
{
    return Layer0(size, stage);
}
Picture StageArt::MiddleLayer(Size size, int32_t stage)
{
    return Layer1(size, stage);
}
Picture StageArt::NearLayer(Size size, int32_t stage)
{
    return Layer2(size, stage);
}

Picture StageArt::Pole(Size size, int32_t stage, int32_t variant)
{
    Picture p(size.width, size.height);
    const Theme& t = kThemes[stage];
    const double h = size.height;
    // The body stands between x 28 and 68, where the flying birds turn back.
    const double left = 28, right = 68, mid = 48;
    Random random(400 + stage * 10 + variant);
    // Variants step the hue by 0.19 of a turn and stages by 0.07, so neighbouring poles differ
    // clearly: stage 2, variant 3 gives 0.02 + 0.57 + 0.14 = 0.73.
    const Rgba accent = Rgba::Hsv(std::fmod(0.02 + 0.19 * variant + 0.07 * stage, 1.0), 0.55, 0.9);
    const Rgba wood = t.pole.Mix(variant % 2 ? t.pole.Lighter(0.3f) : t.pole.Darker(0.15f), 0.4f);
    // The gradient is fixed to the pole's own sides, so bands, joints and body share one light:
    // brightest at x 40, three tenths of the way from 28 to 68.
    auto shade = [&](const Rgba& c)
    {
        return Paint::Linear(
            {left, 0}, {right, 0},
            {{0, c.Darker(0.35f)}, {0.3, c.Lighter(0.25f)}, {0.55, c}, {1, c.Darker(0.45f)}});
    };
    switch (stage)
    {
        case 0:
        case 3:
        {
            // A post of wood (or birch bark), rounded on top, bound with bands.
            const bool birch = stage == 3;
            const Rgba body = birch ? H(0xE9E4D8) : wood;
            p.Fill(Path().AddRoundRect(left, 14, right - left, h - 14, 14), shade(body));
            // Marks are blended with kAtop because strokes and ellipses may run past the body;
            // they take hold only where it is painted.
            for (int32_t i = 0; i < 40; ++i)
            {
                const double y = random.Range(30, h - 10);
                const double x = random.Range(left + 4, right - 4);
                if (birch)
                    p.Fill(Path().AddEllipse({x, y}, random.Range(3, 9), random.Range(0.8, 1.8)),
                           Rgba::Hex(0x2A2622, 0.8f), {}, Blend::kAtop);
                else
                    p.Stroke({{x, y}, {x + random.Range(-1, 1), y + random.Range(20, 60)}}, 1.1,
                             t.pole.Darker(0.45f).Faded(0.45f), false, Blend::kAtop);
            }
            for (double y : {60.0, h * 0.55, h - 60})
            {
                p.Fill(Path().AddRoundRect(left - 3, y, right - left + 6, 10, 4),
                       shade(H(0x8E8A86)));
                p.Fill(Path().AddCircle({mid, y + 5}, 2), H(0xD8D4CC));
            }
            // Climbing ivy, more of it on some maps.
            std::vector<Vec2> vine;
            const double turns = 3 + variant;
            // The vine climbs from 10 pixels above the foot through 0.72 of the height, swinging
            // 22 either side of the middle. The body is 20 to a side, so the vine peeks out by 2
            // at the turns. A higher variant adds full swings: variant 2 makes 5.
            for (int32_t i = 0; i <= 120; ++i)
            {
                const double u = i / 120.0;
                vine.push_back(
                    {mid + 22 * std::sin(u * turns * 2 * kPi + variant), h - 10 - u * (h * 0.72)});
            }
            p.Stroke(vine, 2.2, H(0x3A6A2A));
            // Leaves go on points 4, 10 and so on to 118, 20 in all, shifted 4 pixels outward
            // along their own angle so that they hang by one end.
            for (size_t i = 4; i < vine.size(); i += 6)
            {
                const double a = random.Range(0, 2 * kPi);
                const Vec2 c = vine[i] + Polar(4, a);
                p.Fill(Path().AddEllipse(c, 6, 3.6, a),
                       Paint::Linear(c - Vec2{4, 4}, c + Vec2{4, 4}, H(0x7CC45A), H(0x2F6A2A)));
            }
            // A little flag of the map's colour on top.
            p.Stroke({{mid, 16}, {mid, -2}}, 2, H(0x5A4A3A));
            p.Fill(Path().AddPolygon({{mid + 1, 0}, {mid + 24, 5}, {mid + 1, 11}}), accent);
            break;
        }
        case 1:
        {
            // Bamboo: joints every so often, leaves sprouting from some.
            const double segment = 62 + variant * 3;
            // Sections are 2 pixels short of the step, and the joint drawn across the gap, from 7
            // before the next section to 1 past its start, hides the seam. The next section then
            // covers that last pixel, so the loop must run downward.
            for (double y = 10; y < h; y += segment)
            {
                p.Fill(Path().AddRoundRect(left + 2, y, right - left - 4, segment - 2, 6),
                       shade(t.pole));
                p.Fill(Path().AddRoundRect(left - 1, y + segment - 7, right - left + 2, 8, 4),
                       shade(t.pole.Darker(0.2f)));
            }
            for (int32_t i = 0; i < 5; ++i)
            {
                // Puts leaves at joints 1, 3, 5, 7 and 9, on alternating sides. Variant 0 has
                // segments of 62, which gives rows 68, 192, 316, 440 and 564; those below the
                // picture's foot do not show.
                const double y = 10 + segment * (1 + i * 2) - 4;
                const bool toRight = i % 2 == 0;
                const Vec2 base{toRight ? right - 2 : left + 2, y};
                const Vec2 tip = base + Vec2{toRight ? 30.0 : -30.0, random.Range(4, 16)};
                Path leaf;
                leaf.MoveTo(base)
                    .QuadTo(Lerp(base, tip, 0.5) + Vec2{0, -9}, tip)
                    .QuadTo(Lerp(base, tip, 0.5) + Vec2{0, 3}, base)
                    .Close();
                p.Fill(leaf, Paint::Linear(base, tip, H(0x6EC04A), H(0x2E7A3A)));
            }
            p.Fill(Path().AddEllipse({mid, 12}, 20, 6), H(0xB89A5A));
            p.Fill(Path().AddEllipse({mid, 12}, 15, 4), H(0x6E5A34));
            p.Fill(Path().AddPolygon({{left, 30}, {right, 38}, {right, 46}, {left, 38}}), accent);
            break;
        }
        case 2:
        {
            // A sandstone column with a capital, bands and cracks.
            p.Fill(Path().AddRect(left + 2, 30, right - left - 4, h - 30), shade(t.pole));
            p.Fill(Path().AddRoundRect(left - 8, 8, right - left + 16, 24, 5),
                   shade(t.pole.Lighter(0.1f)));
            p.Fill(Path().AddRoundRect(left - 4, 30, right - left + 8, 8, 3),
                   shade(t.pole.Darker(0.1f)));
            for (double y = 90; y < h; y += 110)
            {
                p.Fill(Path().AddRect(left + 2, y, right - left - 4, 6),
                       shade(t.pole.Darker(0.2f)));
                p.Fill(Path().AddRect(left + 2, y + 10, right - left - 4, 3), accent.Faded(0.8f),
                       {}, Blend::kAtop);
            }
            for (int32_t i = 0; i < 6; ++i)
            {
                Vec2 at{random.Range(left + 6, right - 6), random.Range(50, h - 20)};
                std::vector<Vec2> crack{at};
                for (int32_t j = 0; j < 4; ++j)
                {
                    // Always a few pixels downward, so a crack never doubles back: four steps take
                    // it 12 to 32 pixels down.
                    at = at + Vec2{random.Range(-4, 4), random.Range(3, 8)};
                    crack.push_back(at);
                }
                p.Stroke(crack, 1.0, t.pole.Darker(0.5f).Faded(0.6f), false, Blend::kAtop);
            }
            break;
        }
        default:
        {
            // A dark stone pillar of blocks with a lantern on top.
            p.Fill(Path().AddRect(left + 2, 60, right - left - 4, h - 60), shade(t.pole));
            for (double y = 60; y < h; y += 46)
            {
                p.Stroke({{left + 2, y}, {right - 2, y}}, 1.2, t.pole.Darker(0.5f), false,
                         Blend::kAtop);
                // Upright joints alternate between courses as in brickwork: rows 60, 106 and 152
                // divide to 1, 2 and 3, so the joint lies left, right, left of the middle.
                const double x = (static_cast<int32_t>(y / 46) % 2) ? mid - 8 : mid + 8;
                p.Stroke({{x, y}, {x, y + 46}}, 1.2, t.pole.Darker(0.5f), false, Blend::kAtop);
            }
            Scenery::Glow(p, {mid, 34}, 40, accent.Lighter(0.5f).Faded(0.6f));
            p.Fill(Path().AddRoundRect(mid - 12, 18, 24, 32, 5), Rgba::Hex(0xFFE9A0, 0.95f));
            p.Fill(Path().AddRect(mid - 15, 14, 30, 6), H(0x2A2430));
            p.Fill(Path().AddRect(mid - 15, 48, 30, 12), H(0x2A2430));
            p.Stroke({{mid, 20}, {mid, 48}}, 1.5, H(0x2A2430));
            p.Fill(Path().AddPolygon({{mid - 12, 14}, {mid, 4}, {mid + 12, 14}}), H(0x2A2430));
            // Glowing blossoms on a vine.
            for (int32_t i = 0; i < 5 + variant; ++i)
            {
                const Vec2 c{mid + random.Range(-20, 20), random.Range(90, h - 30)};
                Scenery::Glow(p, c, 10, t.flowerB.Faded(0.5f));
                Scenery::Flower(p, c, 4, i % 2 ? t.flowerA : t.flowerB, H(0xFFFFFF));
            }
            break;
        }
    }
    // A soft shadow at the foot.
    p.Fill(Path().AddEllipse({mid, h - 4}, 34, 6), Rgba::Hex(0x000000, 0.25f), {}, Blend::kBehind);
    return p;
}

// Shape comes from the start of the name and colour from an underscore anywhere in it. The name
// must not be empty, since its last character may be read.
Picture StageArt::TrackPiece(const std::string& name, Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const Theme& t = kThemes[stage];
    const bool alternate = name.find("_") != std::string::npos && name != "part1";
    // "part1" alone is a first-kind piece; "part1_N" and "x_1" are the other colour.
    const Rgba color = alternate ? t.trackAlt : t.track;
    const double w = size.width, h = size.height;
    const Vec2 c{w / 2, h / 2};
    // Straight beads start and end 3.5 pixels inside with a radius of 3.5, so they span the tile
    // from side to side and touch the next.
    Path shape;
    if (name.rfind("ballss", 0) == 0)
        shape.AddCircle(c, 4.2);
    else if (name[0] == 'h')
        shape = Capsule({3.5, c.y}, {w - 3.5, c.y}, 3.5);
    else if (name[0] == 'v')
        shape = Capsule({c.x, 3.5}, {c.x, h - 3.5}, 3.5);
    else
    {
        // Diagonals by the slope the tiles follow: part1-3 rise to the
        // right, steep to shallow; part4-6 fall to the right, shallow to steep.
        static const Vec2 kSlopes[6] = {{2.5, -6}, {4.5, -4.5}, {6, -2.5},
                                        {6, 2.5},  {4.5, 4.5},  {2.5, 6}};
        // The last digit picks the slope, so part4 and part1_4 both give index 3, the shallow
        // fall. The clamp keeps any other last character inside the table.
        const int32_t kind = name.back() - '1';
        const int32_t index = name.size() > 5 && name[5] == '_' ? name.back() - '1' : kind;
        const Vec2 d = kSlopes[std::clamp(index, 0, 5)];
        // Brought to unit length so that beads come out alike at any slope: {6, -2.5} has length
        // 6.5 and becomes about {0.92, -0.38}. With the reach of 2.6 and radius 3.5 a bead is 12.2
        // pixels long.
        const Vec2 u = d * (1.0 / Length(d));
        const double reach = 2.6;
        shape = Capsule(c - u * reach, c + u * reach, 3.5);
    }
    Bead(p, shape, color, t.trackEdge, {c.x - 3, c.y - 3}, {c.x + 3, c.y + 3});
    return p;
}

Picture StageArt::Tube(const std::string& name, Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const Theme& t = kThemes[stage];
    const double w = size.width, h = size.height;
    // The axis of the tube in this picture and which piece it is.
    const bool horizontal = name.find("horizontal") != std::string::npos;
    const bool vertical = name.find("vertical") != std::string::npos;
    const bool rising = name.find("_45_") != std::string::npos;
    // The part after the last underscore: c for a middle piece, one other letter for the opening
    // at an end, two for its collar. A name with neither direction word and without _45_ is taken
    // as the falling diagonal.
    const std::string piece = name.substr(name.rfind('_') + 1);
    const Vec2 axis = horizontal ? Vec2{1, 0}
                      : vertical ? Vec2{0, 1}
                      : rising   ? Vec2{1 / std::sqrt(2.0), -1 / std::sqrt(2.0)}
                                 : Vec2{1 / std::sqrt(2.0), 1 / std::sqrt(2.0)};
    // A quarter turn from the axis; the light falls on the side opposite to it, which is the top
    // of a horizontal tube.
    const Vec2 normal{-axis.y, axis.x};
    const double radius = (horizontal || vertical) ? 15.0 : 14.0;
    const Vec2 c{w / 2, h / 2};
    auto body = [&](Vec2 a, Vec2 b, double r)
    {
        // Lit along one side, shaded along the other.
        return Paint::Linear(c - normal * r, c + normal * r,
                             {{0, t.tube.Darker(0.45f)},
                              {0.25, t.tube.Lighter(0.35f)},
                              {0.45, t.tube},
                              {1, t.tube.Darker(0.5f)}});
        (void)a, (void)b;
    };
    if (piece == "c")
    {
        const double half = (horizontal ? w : vertical ? h : 54) / 2;
        Path shape;
        if (horizontal || vertical)
        {
            // One pixel past either end, so the softened edge falls outside the picture and
            // neighbouring pieces join without a seam.
            const Vec2 e = axis * (half + 1);
            shape.AddPolygon({c - e - normal * radius, c + e - normal * radius,
                              c + e + normal * radius, c - e + normal * radius});
            p.Fill(shape, body(c - e, c + e, radius));
            // Bands where the pieces join.
            for (double s : {-1.0, 1.0})
            {
                // The band is 5 long and centred 2.5 from the end, so it lies flush with it; two
                // pieces end to end show a band of 10.
                const Vec2 at = c + axis * (s * (half - 2.5));
                p.Fill(Path().AddPolygon({at - axis * 2.5 - normal * (radius + 1),
                                          at + axis * 2.5 - normal * (radius + 1),
                                          at + axis * 2.5 + normal * (radius + 1),
                                          at - axis * 2.5 + normal * (radius + 1)}),
                       body(at, at, radius + 1), {}, Blend::kOver);
            }
        }
        else
        {
            // Taking the radius off half the length leaves room for the rounded ends: 13 along the
            // axis plus 14 of cap is 27 each way.
            shape = Capsule(c - axis * (27 - radius), c + axis * (27 - radius), radius);
            p.Fill(shape, body(c, c, radius));
            p.Fill(Capsule(c - axis * (27 - radius), c + axis * (27 - radius), radius),
                   Rgba::Hex(0x000000, 0.0f));
        }
        // A gleam along the lit side.
        const Vec2 g = c - normal * (radius * 0.45);
        const Vec2 e = axis * ((horizontal || vertical ? half : 18) - 4);
        p.Stroke({g - e, g + e}, 2.2, Rgba::Hex(0xFFFFFF, 0.35f));
        return p;
    }
    // Ends: the opening (under the birds) or the collar in front of it (over them).
    const bool over = piece.size() == 2;
    // Which way the tube runs from this end, inside the picture.
    const char end = piece[0];
    // Y grows downward, so the top end of a rising tube lies at the right and runs back against
    // the axis, while that of a falling tube runs along it. Bottom ends are the reverse. Letters
    // other than t, b and l are taken as the right end.
    const Vec2 inward =
        (end == 't'   ? (horizontal || vertical ? Vec2{0, 1} : axis * (rising ? -1.0 : 1.0))
         : end == 'b' ? (vertical ? Vec2{0, -1} : axis * (rising ? 1.0 : -1.0))
         : end == 'l' ? Vec2{1, 0}
                      : Vec2{-1, 0});
    const Vec2 across{-inward.y, inward.x};
    if (!over)
    {
        // The mouth: a rim round a dark hole, seen a little from the side.
        const double angle = std::atan2(across.y, across.x);
        const Vec2 m = c - inward * 2;
        p.Fill(Path().AddEllipse(m, radius + 3, 6.5, angle),
               Paint::Linear(m - across * radius, m + across * radius, t.tube.Lighter(0.3f),
                             t.tube.Darker(0.3f)));
        // The smaller ellipse leaves the rim visible, 3.5 wide at the sides and 2.3 at the front.
        // On a straight tube the rim's radii are 18 by 6.5, and that flattening gives the slanted
        // view.
        p.Fill(Path().AddEllipse(m, radius - 0.5, 4.2, angle),
               Paint::Linear(m - inward * 4, m + inward * 4, Rgba::Hex(0x000000, 0.85f),
                             t.tube.Darker(0.75f)));
        return p;
    }
    // The collar: a ring wider than the tube.
    const Vec2 m = c + inward * 1.0;
    const double half = 5.5;
    Path collar;
    collar.AddPolygon(
        {m - inward * half - across * (radius + 3), m + inward * half - across * (radius + 3),
         m + inward * half + across * (radius + 3), m - inward * half + across * (radius + 3)});
    p.Fill(collar, Paint::Linear(m - across * (radius + 3), m + across * (radius + 3),
                                 {{0, t.tube.Darker(0.5f)},
                                  {0.25, t.tube.Lighter(0.45f)},
                                  {1, t.tube.Darker(0.55f)}}));
    p.Stroke({m - inward * half - across * (radius + 2), m - inward * half + across * (radius + 2)},
             1.2, Rgba::Hex(0xFFFFFF, 0.4f));
    return p;
}

Picture StageArt::Connector(int32_t number, Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const Theme& t = kThemes[stage];
    const Vec2 c{size.width / 2.0, size.height / 2.0};
    // Eight numbers share the hue wheel at an eighth of a turn each, and the stage shifts the lot.
    // Stage 2, number 8 gives 0.08 + 0.875 + 0.06 = 1.015, which wraps to 0.015.
    const Rgba color =
        Rgba::Hsv(std::fmod(0.08 + 0.125 * (number - 1) + 0.03 * stage, 1.0), 0.6, 0.95);
    const Rgba edge = t.trackEdge;
    Path shape;
    switch (number)
    {
        // Shapes differ as well as hues, so numbers can be told apart without colour; 1 and 4 are
        // both discs and get different marks at the end.
        case 1:
            shape.AddCircle(c, 6.5);
            break;
        case 2:
            for (int32_t i = 0; i < 5; ++i)
                shape.AddCircle(c + Polar(3.6, 2 * kPi * i / 5 - kPi / 2), 3.3);
            break;
        case 3:
            shape.AddStar(c, 5, 7.3, 3.3, -kPi / 2);
            break;
        case 4:
            shape.AddCircle(c, 7);
            break;
        case 5:
            shape.AddPolygon({{c.x, c.y - 7.2}, {c.x + 6, c.y}, {c.x, c.y + 7.2}, {c.x - 6, c.y}});
            break;
        case 6:
            shape.AddEllipse(c + Vec2{-2.6, 0}, 3.4, 6.5, -0.5);
            shape.AddEllipse(c + Vec2{2.6, 0}, 3.4, 6.5, 0.5);
            break;
        case 7:
            shape.MoveTo({c.x, c.y + 6.5})
                .CubicTo({c.x - 9, c.y}, {c.x - 5, c.y - 8}, {c.x, c.y - 3.5})
                .CubicTo({c.x + 5, c.y - 8}, {c.x + 9, c.y}, {c.x, c.y + 6.5})
                .Close();
            break;
        default:
            shape.AddRoundRect(c.x - 6, c.y - 6, 12, 12, 3);
            break;
    }
    const Mask mask = Mask::Fill(shape, {}, size.width, size.height);
    // The grown mask goes down first and the shape covers its middle, leaving a border of about 1
    // pixel.
    p.Paint(mask.Grown(1.0), edge);
    p.Paint(mask, Paint::Radial(c + Vec2{-2, -2.5}, 9, color.Lighter(0.4f), color.Darker(0.25f)));
    if (number == 4)
        p.Fill(Path().AddCircle(c, 3.2), edge);
    else if (number == 1)
        p.Stroke({c + Vec2{-3, -3}, c + Vec2{3, 3}}, 1.4, edge);
    else if (number == 8)
        p.Fill(Path().AddCircle(c, 1.6), edge);
    return p;
}

Picture StageArt::Warning(Size size, int32_t stage)
{
    Picture p(size.width, size.height);
    const double w = size.width, h = size.height;
    (void)stage;
    Path sign;
    sign.MoveTo({w / 2, 1.5}).LineTo({w - 1.5, h - 2}).LineTo({1.5, h - 2}).Close();
    const Mask outer = Mask::Fill(sign, {}, size.width, size.height);
    p.Paint(outer.Grown(0.6), H(0x3A2410));
    // Scales about a point at 0.62 of the height, near the triangle's centroid, so that the dark
    // border shows on all three sides. At height 30 the apex moves from 1.5 to about 5.9 and the
    // base from 28 to 25.6.
    const Mask inner = Mask::Fill(sign,
                                  Affine::Translate(-w / 2, -h * 0.62)
                                      .Then(Affine::Scale(0.74))
                                      .Then(Affine::Translate(w / 2, h * 0.62)),
                                  size.width, size.height);
    p.Paint(inner, Paint::Linear({0, 2}, {0, h}, H(0xFFE45A), H(0xF2A21E)));
    p.Fill(Path().AddRoundRect(w / 2 - 1.4, h * 0.36, 2.8, h * 0.3, 1.2), H(0x3A2410));
    p.Fill(Path().AddCircle({w / 2, h * 0.76}, 1.6), H(0x3A2410));
    return p;
}

Picture StageArt::Deadline(Size size, int32_t stage)
{
    // A rope of red and white twists; 20 pixels repeat exactly.
    Picture p(size.width, size.height);
    const double w = size.width, h = size.height;
    const Rgba red = stage == 4 ? H(0xF0508A) : H(0xE03A2E);
    const Paint twist = Paint::Function(
        [=](double x, double y)
        {
            // One twist is half the width, so two fit exactly and the right edge continues into
            // the left. The row shifts the phase, which slants the stripes. Adding 100 * w, a
            // whole number of twists, keeps fmod's argument positive without moving the pattern.
            // At width 20, the middle row is red for x 0 to 5 and pale for 5 to 10.
            const double phase = std::fmod(x + (y - h / 2) * 1.2 + 100 * w, w / 2) / (w / 2);
            const Rgba c = phase < 0.5 ? red : H(0xFAF4EA);
            // Squaring keeps the middle bright and darkens toward the edges: at height 14 the
            // rope's rim, 3.5 off the middle, has shade 0.5 and loses 0.45 * 0.25, about 11
            // percent.
            const double shade = std::fabs(y - h / 2) / (h / 2);
            return c.Darker(static_cast<float>(0.45 * shade * shade));
        });
    p.Fill(Path().AddRect(0, h / 2 - 3.5, w, 7), twist);
    p.Fill(Path().AddRect(0, h / 2 + 3.5, w, 1.5), Rgba::Hex(0x000000, 0.25f));
    return p;
}

Picture StageArt::DeadlineConnector(Size size, int32_t stage)
{
    // The rope's end tied round a post on the right.
    Picture p = Deadline({size.width, size.height}, stage).Crop(0, -2, size.width, size.height);
    // Clears the right half before the post is drawn there; done later, it would take the post
    // away too.
    p.Fill(Path().AddRect(size.width / 2.0, 0, size.width, size.height), Rgba{0, 0, 0, 1}, {},
           Blend::kErase);
    const Theme& t = kThemes[stage];
    const double x = size.width - 8.0;
    p.Fill(Path().AddRoundRect(x - 5, 1, 10, size.height - 2, 4),
           Paint::Linear({x - 5, 0}, {x + 5, 0}, t.pole.Lighter(0.3f), t.pole.Darker(0.4f)));
    p.Fill(Path().AddEllipse({x, size.height / 2.0 + 1}, 7, 3.2), H(0xE03A2E).Darker(0.1f));
    p.Fill(Path().AddCircle({x, 4}, 2), Rgba::Hex(0xFFFFFF, 0.5f));
    return p;
}

// Prefixes are tested in order, so the narrower el/tube_ and el/connector must come before plain
// el/, which would otherwise take them as track. An unknown name gives a blank picture of the
// asked size.
Picture StageArt::Draw(const std::string& name, Size size, int32_t stage)
{
    if (name == "layer0")
        return FarLayer(size, stage);
    if (name == "layer1")
        return MiddleLayer(size, stage);
    if (name == "layer2")
        return NearLayer(size, stage);
    // The variant is the last character read as a single digit: a name ending in 3 gives variant
    // 3. Connector numbers are read the same way.
    if (name.rfind("stolb/", 0) == 0)
        return Pole(size, stage, name.back() - '0');
    if (name.rfind("el/tube_", 0) == 0)
        return Tube(name.substr(3), size, stage);
    if (name.rfind("el/connector", 0) == 0)
        return Connector(name.back() - '0', size, stage);
    if (name.rfind("el/", 0) == 0)
        return TrackPiece(name.substr(3), size, stage);
    if (name == "warning")
        return Warning(size, stage);
    if (name == "deadline")
        return Deadline(size, stage);
    if (name == "deadline_connector")
        return DeadlineConnector(size, stage);
    return Picture(size.width, size.height);
}

// Base is the output path without extension, apart from name, which selects the drawing. Names
// starting with layer take the format that comes out smaller; everything else is a PNG. The result
// is the writer's own, so a blank picture from an unknown name still counts as written when saving
// succeeds.
bool StageArt::Write(const std::string& base, const std::string& name, Size size, int32_t stage)
{
    const Picture picture = Draw(name, size, stage);
    if (name.rfind("layer", 0) == 0)
        return PictureFile::WriteSmallest(picture, base);
    return PictureFile::WritePng(picture, base);
}

} // namespace DataGen
