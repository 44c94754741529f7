/*
 * Paints landscape pieces onto a picture that the caller passes in, one over the other in call
 * order. A piece is built as a path or mask, then filled with a gradient or a per-pixel function;
 * where it is irregular, that comes from the seed. HillLine yields a height function which Hill
 * fills below and Grass plants along, so one line serves both the ground and what stands on it. Y
 * grows downward, so heights are subtracted from a base. Wrapped repeats a piece near the edge of
 * a period so that the picture can tile.
 */
#include "tools/datagen/art/Scenery.h"

#include "tools/datagen/art/Noise.h"
#include "tools/datagen/art/Path.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Colour at t along the stops, which must be non-empty and in ascending order. Before the first or
// past the last stop the end colour holds. With stops at 0, 0.42 and 0.62, t 0.52 mixes the second
// and third colours half and half.
Rgba Interpolate(const std::vector<Paint::Stop>& stops, double t)
{
    if (t <= stops.front().at)
        return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i)
    {
        if (t <= stops[i].at)
        {
            const double span = stops[i].at - stops[i - 1].at;
            return stops[i - 1].color.Mix(
                stops[i].color, span > 0 ? static_cast<float>((t - stops[i - 1].at) / span) : 1.0f);
        }
    }
    return stops.back().color;
}

// A leaf or frond: a tapered band along a quadratic curve.
Path Leaf(Vec2 start, Vec2 control, Vec2 end, double width)
{
    std::vector<Vec2> left, right;
    constexpr int32_t kSteps = 14;
    for (int32_t i = 0; i <= kSteps; ++i)
    {
        const double t = static_cast<double>(i) / kSteps;
        const Vec2 c = Lerp(Lerp(start, control, t), Lerp(control, end, t), t);
        // This is the curve's direction up to a constant factor. The floor on the length below
        // avoids dividing by zero when the control point coincides with an end.
        const Vec2 tangent = Lerp(control - start, end - control, t);
        const double len = std::max(1e-9, Length(tangent));
        const Vec2 normal{-tangent.y / len, tangent.x / len};
        // The width swells from nothing, peaks near t 0.43 and is back to nothing from t 0.87 on.
        // Capping the angle at half a turn keeps the sine from going negative, where a fractional
        // power would give NaN.
        const double w = 0.5 * width * std::pow(std::sin(kPi * std::min(t * 1.15, 1.0)), 0.6);
        left.push_back(c + normal * w);
        right.push_back(c - normal * w);
    }
    // Reversed, the far edge leads back from tip to stem; joined in the same direction, the
    // outline would cross itself.
    std::reverse(right.begin(), right.end());
    left.insert(left.end(), right.begin(), right.end());
    Path path;
    path.AddPolygon(left);
    return path;
}

} // namespace

// The stops are fractions of the height passed in, not of the picture, and rows below that height
// stay untouched.
void Scenery::Sky(Picture& picture, const std::vector<Paint::Stop>& stops, double height,
                  uint32_t seed)
{
    const Paint paint = Paint::Function(
        [&](double x, double y)
        {
            Rgba c = Interpolate(stops, y / height);
            // The offset is scaled to one step of an 8-bit channel and is the same for red, green
            // and blue, so it breaks up bands without tinting.
            const float dither = static_cast<float>(
                (Noise::Hash(static_cast<int32_t>(x), static_cast<int32_t>(y), seed) - 0.5) /
                255.0);
            c.r += dither, c.g += dither, c.b += dither;
            return c;
        });
    picture.Paint(Mask::Fill(Path().AddRect(0, 0, picture.Width(), height), {}, picture.Width(),
                             picture.Height()),
                  paint);
}

// The colour fades to 45 percent at 0.35 of the radius and to nothing at the rim, so the circle
// shows no edge. For radius 170 that is 45 percent at 59.5 pixels.
void Scenery::Glow(Picture& picture, Vec2 centre, double radius, const Rgba& color)
{
    const Mask mask =
        Mask::Fill(Path().AddCircle(centre, radius), {}, picture.Width(), picture.Height());
    picture.Paint(mask,
                  Paint::Radial(centre, radius,
                                {{0, color}, {0.35, color.Faded(0.45f)}, {1, color.Faded(0)}}));
}

void Scenery::Cloud(Picture& picture, Vec2 centre, double width, double height, const Rgba& light,
                    const Rgba& shade, uint32_t seed)
{
    Random random(seed);
    Path puffs;
    // Puffs sit a bit over half a height apart, with three as the least: 190 by 60 gives 190 / 33,
    // so 5. The height must not be zero.
    const int32_t count = std::max(3, static_cast<int32_t>(width / (height * 0.55)));
    for (int32_t i = 0; i < count; ++i)
    {
        const double t = (i + 0.5) / count;
        const double x = centre.x - width / 2 + t * width;
        // Tallest in the middle.
        const double lift = std::sin(kPi * t);
        const double r = height * (0.32 + 0.3 * lift) * random.Range(0.8, 1.15);
        puffs.AddCircle({x, centre.y + height * 0.25 - r * 0.8 - lift * height * 0.12}, r);
    }
    // The ellipse joins the puffs into one body. It reaches 0.48 of the height below the centre
    // and the cut lies at 0.42, so its underside becomes the flat base.
    puffs.AddEllipse({centre.x, centre.y + height * 0.2}, width * 0.5, height * 0.28);
    // A flat bottom: the puffs are cut along a line.
    Mask body = Mask::Fill(puffs, {}, picture.Width(), picture.Height());
    const Mask below = Mask::Fill(
        Path().AddRect(centre.x - width, centre.y + height * 0.42, 2 * width, height * 2), {},
        picture.Width(), picture.Height());
    // Blurring follows the cut so that the base is softened along with the puffs.
    body = body.Subtract(below).Blurred(0.6);
    picture.Paint(body, Paint::Linear({0, centre.y - height * 0.5}, {0, centre.y + height * 0.45},
                                      {{0, light}, {0.55, light.Mix(shade, 0.25f)}, {1, shade}}));
}

// Crest heights are worked out once per column, then serve both the outline and the shading.
// Roughness weighs peaky noise against broad swells: between 215 and 335 at 0.65, with n 1 and
// broad 0.5, the share is 0.825 and the crest lies at 236.
void Scenery::Ridge(Picture& picture, double top, double bottom, double roughness, double period,
                    const Rgba& light, const Rgba& dark, uint32_t seed, double snowLine)
{
    const int32_t w = picture.Width();
    std::vector<Vec2> outline;
    std::vector<double> crest(w + 1);
    for (int32_t x = 0; x <= w; ++x)
    {
        // One period spans 3 noise units, the same figure given to the noise as its repeat; the
        // halved u below goes with 1.5. If factor and repeat differ, the picture's sides no longer
        // meet.
        const double u = x / period * 3.0;
        // Ridged noise: sharp peaks, round valleys.
        const double n = 1.0 - std::fabs(Noise::FractalTiled(u, seed * 0.37, 5, 3.0, seed));
        const double broad = 0.5 + 0.5 * Noise::FractalTiled(u * 0.5, 7.1, 2, 1.5, seed + 5);
        crest[x] = bottom - (bottom - top) * (roughness * n * n + (1 - roughness) * broad);
        outline.push_back({static_cast<double>(x), crest[x]});
    }
    outline.push_back({static_cast<double>(w), static_cast<double>(picture.Height()) + 1});
    outline.push_back({0, static_cast<double>(picture.Height()) + 1});
    const Paint paint = Paint::Function(
        [&, w](double x, double y)
        {
            // Kept off both ends because the slope reads a neighbour on either side; the picture
            // must be at least 2 pixels wide.
            const int32_t xi = std::clamp(static_cast<int32_t>(x), 1, w - 1);
            // Lit where the ridge falls to the right, shaded where it climbs.
            const double slope = crest[xi + 1] - crest[xi - 1];
            const double facet =
                Noise::FractalTiled(x / period * 12.0, y / 30.0, 3, 12.0, seed + 9);
            // Y grows downward, so a positive slope is ground falling to the right; it pushes t
            // toward dark and leaves the climbing, left-facing sides light.
            double t = std::clamp(0.5 + slope * 0.25 + facet * 0.35, 0.0, 1.0);
            Rgba c = light.Mix(dark, static_cast<float>(t));
            if (snowLine >= 0 && y < snowLine + facet * 14 - (y - crest[xi]) * 0.0)
            {
                const float snow =
                    static_cast<float>(std::clamp((snowLine + facet * 14 - y) / 6, 0.0, 1.0));
                c = c.Mix(Rgba{0.96f, 0.97f, 1.0f, 1}.Mix(Rgba{0.72f, 0.78f, 0.9f, 1},
                                                          static_cast<float>(t)),
                          snow);
            }
            // Haze toward the foot.
            const float haze =
                static_cast<float>(std::clamp((y - crest[xi]) / (bottom - top + 40), 0.0, 0.6));
            // The haze is halved here, so it covers at most 30 percent; between 215 and 335 that
            // is reached 96 pixels below the crest.
            return c.Mix(light.Lighter(0.35f), haze * 0.5f);
        });
    picture.Fill(Path().AddPolygon(outline), paint);
}

std::function<double(double)> Scenery::HillLine(double crest, double amplitude, double waves,
                                                double period, uint32_t seed)
{
    const double phase = Noise::Hash(3, 5, seed) * 2 * kPi;
    // Captured by value, so the line outlives this call. It gives the same height at x and x +
    // period provided that waves is a whole number, which callers rely on when they place wrapped
    // copies by it.
    return [=](double x)
    {
        const double u = x / period;
        return crest + amplitude * (0.65 * std::sin(2 * kPi * waves * u + phase) +
                                    0.35 * Noise::FractalTiled(u * 4, 0.5, 3, 4.0, seed));
    };
}

void Scenery::Hill(Picture& picture, const std::function<double(double)>& line, const Rgba& top,
                   const Rgba& bottom, double texture, uint32_t seed)
{
    const int32_t w = picture.Width();
    std::vector<Vec2> outline;
    for (int32_t x = 0; x <= w; ++x)
        outline.push_back({static_cast<double>(x), line(x)});
    outline.push_back({static_cast<double>(w), picture.Height() + 1.0});
    outline.push_back({0, picture.Height() + 1.0});
    const double height = picture.Height();
    const Paint paint = Paint::Function(
        [&, w](double x, double y)
        {
            const double crest = line(x);
            // The floor of 1 guards columns whose crest lies at or below the bottom edge, where
            // the divisor would be zero or negative.
            const double depth = std::clamp((y - crest) / std::max(1.0, height - crest), 0.0, 1.0);
            Rgba c = top.Mix(bottom, static_cast<float>(depth));
            const double n = Noise::FractalTiled(x / w * 16, y / 18.0, 4, 16.0, seed);
            // The sign of the noise picks light or dark patches and its size, times texture, how
            // strongly they show.
            c = c.Mix(n > 0 ? top.Lighter(0.15f) : bottom.Darker(0.2f),
                      static_cast<float>(std::fabs(n) * texture));
            // A lit rim along the crest.
            if (y - crest < 2.5)
                c = c.Lighter(static_cast<float>(0.18 * (2.5 - (y - crest)) / 2.5));
            return c;
        });
    picture.Fill(Path().AddPolygon(outline), paint);
}

void Scenery::Tree(Picture& picture, TreeKind kind, Vec2 base, double height, const Rgba& leaves,
                   const Rgba& trunk, uint32_t seed)
{
    Random random(seed);
    const double h = height;
    switch (kind)
    {
        case TreeKind::kRound:
        case TreeKind::kBirch:
        {
            const bool birch = kind == TreeKind::kBirch;
            const double tw = h * (birch ? 0.05 : 0.075);
            const Rgba bark = birch ? Rgba{0.93f, 0.92f, 0.88f, 1} : trunk;
            Path stem;
            stem.AddPolygon({{base.x - tw, base.y},
                             {base.x - tw * 0.55, base.y - h * 0.6},
                             {base.x + tw * 0.55, base.y - h * 0.6},
                             {base.x + tw, base.y}});
            picture.Fill(stem, Paint::Linear({base.x - tw, 0}, {base.x + tw, 0},
                                             bark.Lighter(0.15f), bark.Darker(0.35f)));
            if (birch)
            {
                for (int32_t i = 0; i < 5; ++i)
                {
                    const double y = base.y - h * random.Range(0.05, 0.55);
                    picture.Fill(Path().AddEllipse({base.x + random.Range(-tw, tw) * 0.4, y},
                                                   tw * 0.5, h * 0.012),
                                 Rgba{0.15f, 0.13f, 0.12f, 0.85f});
                }
            }
            const Vec2 crown{base.x, base.y - h * (birch ? 0.68 : 0.64)};
            const double r = h * (birch ? 0.23 : 0.3);
            Path blobs;
            const int32_t count = 7;
            for (int32_t i = 0; i < count; ++i)
            {
                const double a = 2 * kPi * i / count + random.Range(-0.3, 0.3);
                blobs.AddCircle(crown + Vec2{std::cos(a) * r * 0.55, std::sin(a) * r * 0.45},
                                r * random.Range(0.5, 0.62));
            }
            // The middle blob covers the stem's cut end, which stops at 0.6 of the height.
            blobs.AddCircle(crown, r * 0.6);
            const Mask mask = Mask::Fill(blobs, {}, picture.Width(), picture.Height());
            picture.Paint(
                mask, Paint::Radial(
                          crown + Vec2{-r * 0.35, -r * 0.45}, r * 1.5,
                          {{0, leaves.Lighter(0.25f)}, {0.55, leaves}, {1, leaves.Darker(0.45f)}}));
            // Clumps of light and shade inside the crown.
            for (int32_t i = 0; i < 5; ++i)
            {
                const Vec2 c = crown + Vec2{random.Range(-r, r) * 0.6, random.Range(-r, r) * 0.5};
                const bool lit = c.y < crown.y && c.x < crown.x + r * 0.2;
                // kAtop keeps the clumps to pixels already painted, so none spill into empty
                // parts.
                picture.Fill(Path().AddCircle(c, r * random.Range(0.18, 0.28)),
                             lit ? leaves.Lighter(0.3f).Faded(0.45f)
                                 : leaves.Darker(0.3f).Faded(0.4f),
                             {}, Blend::kAtop);
            }
            break;
        }
        case TreeKind::kPine:
        {
            const double tw = h * 0.05;
            picture.Fill(Path().AddRect(base.x - tw, base.y - h * 0.25, 2 * tw, h * 0.25),
                         trunk.Darker(0.2f));
            const int32_t tiers = 4;
            for (int32_t i = 0; i < tiers; ++i)
            {
                const double t0 = 0.15 + 0.2 * i;
                const double yBottom = base.y - h * t0;
                // Tiers rise in steps of 0.2 and are 0.42 tall, so they overlap. The cap holds the
                // tree to its height: the last tier would otherwise reach 0.75 + 0.42 = 1.17.
                const double yTop = base.y - h * std::min(1.0, t0 + 0.42);
                const double half = h * 0.3 * (1 - i * 0.19);
                Path tier;
                tier.MoveTo({base.x, yTop});
                tier.QuadTo({base.x + half * 0.45, yBottom - h * 0.12}, {base.x + half, yBottom});
                tier.QuadTo({base.x, yBottom - h * 0.05}, {base.x - half, yBottom});
                tier.QuadTo({base.x - half * 0.45, yBottom - h * 0.12}, {base.x, yTop});
                tier.Close();
                picture.Fill(tier, Paint::Linear({base.x - half, 0}, {base.x + half, 0},
                                                 leaves.Lighter(0.12f), leaves.Darker(0.45f)));
            }
            break;
        }
        case TreeKind::kPalm:
        {
            // A leaning trunk of rings, then fronds from its top.
            const double lean = random.Range(-0.25, 0.25) * h;
            std::vector<Vec2> spine;
            std::vector<double> widths;
            constexpr int32_t kSteps = 16;
            for (int32_t i = 0; i <= kSteps; ++i)
            {
                const double t = static_cast<double>(i) / kSteps;
                // Squaring t makes the trunk start upright and bend more toward the top.
                spine.push_back({base.x + lean * t * t, base.y - h * 0.8 * t});
                widths.push_back(h * (0.075 - 0.03 * t));
            }
            picture.Paint(Mask::Stroke(spine, widths, false, picture.Width(), picture.Height()),
                          Paint::Linear({base.x - h * 0.05, 0}, {base.x + h * 0.05, 0},
                                        trunk.Lighter(0.2f), trunk.Darker(0.35f)));
            for (int32_t i = 1; i < kSteps; i += 2)
            {
                const double t = static_cast<double>(i) / kSteps;
                picture.Stroke(
                    {spine[i] - Vec2{widths[i] * 0.45, 0}, spine[i] + Vec2{widths[i] * 0.45, 1}},
                    1.2, trunk.Darker(0.45f).Faded(0.6f + 0.0f * static_cast<float>(t)));
            }
            const Vec2 top = spine.back();
            const int32_t fronds = 7;
            for (int32_t i = 0; i < fronds; ++i)
            {
                const double a = kPi + kPi * (i + 0.5) / fronds + random.Range(-0.15, 0.15);
                const double len = h * random.Range(0.42, 0.55);
                // The angles cover the upper half turn. The middle frond ends 0.2 of its length
                // above the top, while the outermost end about 0.23 below it, before jitter, and
                // so droop.
                const Vec2 tip =
                    top + Vec2{std::cos(a) * len, std::sin(a) * len * 0.55 + len * 0.35};
                const Vec2 control = top + Vec2{std::cos(a) * len * 0.5, -len * 0.25};
                const Rgba shade = i % 2 ? leaves : leaves.Darker(0.2f);
                picture.Fill(Leaf(top, control, tip, h * 0.12),
                             Paint::Linear(top, tip, shade.Lighter(0.15f), shade.Darker(0.25f)));
            }
            picture.Fill(Path().AddCircle(top + Vec2{0, h * 0.02}, h * 0.035), trunk.Darker(0.3f));
            break;
        }
    }
}

void Scenery::Bush(Picture& picture, Vec2 base, double width, const Rgba& color, uint32_t seed)
{
    Random random(seed);
    Path blobs;
    const int32_t count = 5;
    for (int32_t i = 0; i < count; ++i)
    {
        const double t = (i + 0.5) / count;
        const double r = width * (0.18 + 0.12 * std::sin(kPi * t)) * random.Range(0.85, 1.15);
        blobs.AddCircle({base.x - width / 2 + t * width, base.y - r * 0.9}, r);
    }
    const Mask mask = Mask::Fill(blobs, {}, picture.Width(), picture.Height());
    picture.Paint(mask, Paint::Linear({0, base.y - width * 0.45}, {0, base.y}, color.Lighter(0.2f),
                                      color.Darker(0.35f)));
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vec2 c{base.x + random.Range(-0.35, 0.35) * width,
                     base.y - random.Range(0.2, 0.4) * width};
        picture.Fill(Path().AddCircle(c, width * random.Range(0.05, 0.09)),
                     color.Lighter(0.35f).Faded(0.5f), {}, Blend::kAtop);
    }
}

void Scenery::Rock(Picture& picture, Vec2 base, double width, double height, const Rgba& color,
                   uint32_t seed)
{
    Random random(seed);
    std::vector<Vec2> points;
    const int32_t count = 9;
    for (int32_t i = 0; i < count; ++i)
    {
        const double a = kPi + kPi * i / (count - 1);
        const double r = random.Range(0.8, 1.05);
        points.push_back(
            {base.x + std::cos(a) * width * 0.5 * r, base.y + std::sin(a) * height * r});
    }
    // The arc above runs from left over the top to right, so the foot is added right to left to
    // close the outline without a crossing.
    points.push_back({base.x + width * 0.45, base.y + 2});
    points.push_back({base.x - width * 0.45, base.y + 2});
    Path shape;
    shape.AddSmoothClosed(points, 0.8);
    picture.Fill(shape, Paint::Linear({base.x - width * 0.3, base.y - height},
                                      {base.x + width * 0.3, base.y}, color.Lighter(0.25f),
                                      color.Darker(0.4f)));
    picture.Fill(Path().AddEllipse({base.x - width * 0.15, base.y - height * 0.65}, width * 0.18,
                                   height * 0.12, -0.3),
                 Rgba{1, 1, 1, 0.22f}, {}, Blend::kAtop);
}

void Scenery::Flower(Picture& picture, Vec2 centre, double size, const Rgba& petals,
                     const Rgba& heart)
{
    Path petal;
    for (int32_t i = 0; i < 5; ++i)
    {
        const double a = 2 * kPi * i / 5 - kPi / 2;
        // The spoke's own angle turns the petal outward. It starts 0.08 of the size from the
        // centre, under the heart drawn last.
        petal.AddEllipse(centre + Polar(size * 0.5, a), size * 0.42, size * 0.28, a);
    }
    picture.Fill(petal, Paint::Radial(centre, size, petals.Lighter(0.3f), petals.Darker(0.15f)));
    picture.Fill(Path().AddCircle(centre, size * 0.28), heart);
}

void Scenery::Grass(Picture& picture, const std::function<double(double)>& line, double x0,
                    double x1, double density, double height, const Rgba& dark, const Rgba& light,
                    uint32_t seed, double period)
{
    Random random(seed);
    // Mean spacing in pixels; density counts blades per pixel and must be above zero. 0.9 gives
    // about 1.1 pixels, jittered by half either way.
    const double step = 1.0 / density;
    for (double x = x0; x < x1; x += step * random.Range(0.5, 1.5))
    {
        const double y = line(x) + random.Range(0.5, 3.0);
        const double h = height * random.Range(0.45, 1.0);
        const double lean = random.Range(-0.45, 0.45) * h;
        const double w = random.Range(1.4, 2.6);
        Path blade;
        blade.MoveTo({x - w / 2, y});
        blade.QuadTo({x - w / 4 + lean * 0.3, y - h * 0.6}, {x + lean, y - h});
        blade.QuadTo({x + w / 4 + lean * 0.3, y - h * 0.6}, {x + w / 2, y});
        blade.Close();
        const Rgba c = dark.Mix(light, static_cast<float>(random.Unit()));
        const Paint paint = Paint::Linear({0, y}, {0, y - h}, c.Darker(0.25f), c.Lighter(0.1f));
        // Copies move sideways only, so the gradient from root to tip fits them too.
        auto draw = [&](double at) { picture.Fill(blade, paint, Affine::Translate(at - x, 0)); };
        if (period > 0)
            Wrapped(x, std::fabs(lean) + w, period, draw);
        else
            draw(x);
    }
}

// A period of 800 with x 10 and half-width 25 draws at 10 and 810. Draw may run up to three times,
// so callers settle random values before the call and use them unchanged inside.
void Scenery::Wrapped(double x, double halfWidth, double period,
                      const std::function<void(double)>& draw)
{
    draw(x);
    if (x - halfWidth < 0)
        draw(x + period);
    if (x + halfWidth > period)
        draw(x - period);
}

} // namespace DataGen
