/*
 * Draws the stage map with its spots and clouds, the water and islands, the tip pictures, the
 * decor and the larger illustrations. Each public method makes a Picture of the entry's size,
 * paints it from back to front and returns it; where there are variants, the entry's a selects
 * one. Shapes mostly become masks, and a slightly grown mask in dark ink goes under the body to
 * leave an outline. No changing state is shared between methods, and noise and random seeds are
 * constants or derived from a, so changing a seed changes the artwork.
 */
#include "tools/datagen/art/MapArt.h"

#include "tools/datagen/DataNames.h"
#include "tools/datagen/art/BirdArt.h"
#include "tools/datagen/art/BirdColors.h"
#include "tools/datagen/art/IconArt.h"
#include "tools/datagen/art/Noise.h"
#include "tools/datagen/art/Path.h"
#include "tools/datagen/art/Scenery.h"
#include "tools/datagen/art/StageArt.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
const Rgba kInk = Rgba::Hex(0x2A1A0E);

Rgba H(uint32_t rgb, float alpha = 1.0f)
{
    return Rgba::Hex(rgb, alpha);
}

// Makes the mask as large as the picture, so masks made for the same picture line up pixel for
// pixel when they are intersected or subtracted.
Mask FillMask(const Picture& p, const Path& path)
{
    return Mask::Fill(path, {}, p.Width(), p.Height());
}

// A stage's background put together as the game shows it, made small.
Picture StageView(int32_t stage, int32_t width, int32_t height)
{
    Picture full(kScreenWidth, kScreenHeight);
    const Picture far = StageArt::Draw("layer0", {800, 600}, stage);
    // Stage 3 has a middle layer of its own size, which is drawn once; the other stages use a 400
    // wide layer that is drawn twice, at x 0 and 400.
    const Size middleSize = stage == 3 ? kStage3Layer1 : Size{400, 300};
    const Picture middle = StageArt::Draw("layer1", middleSize, stage);
    const Picture near = StageArt::Draw("layer2", {400, 135}, stage);
    // In stages 1 and 3 the middle layer lies behind the far one, so it must be drawn first and
    // shows only where the far layer lets it through.
    if (stage == 1)
        for (int32_t x : {0, 400})
            full.DrawAt(middle, x, 274);
    if (stage == 3)
        full.DrawAt(middle, 0, 310);
    full.DrawAt(far, 0, 0);
    // In the remaining stages the middle layer stands in front of the far one, so it is drawn
    // after it.
    if (stage != 1 && stage != 3)
        for (int32_t x : {0, 400})
            full.DrawAt(middle, x, 300);
    // The near strip is 135 high, so starting at 465 it ends at 600, level with the bottom of the
    // far layer.
    for (int32_t x : {0, 400})
        full.DrawAt(near, x, 465);
    // Softened before it is made small, so that it does not shimmer.
    const double scale = std::max(static_cast<double>(width) / kScreenWidth,
                                  static_cast<double>(height) / kScreenHeight);
    // The larger of the two ratios makes the scene cover the view in both directions. The blur
    // grows as the view shrinks: at a scale of 0.1 the radius is 4.5 pixels of the full scene.
    const Picture soft = full.Blurred(0.45 / scale);
    Picture view(width, height);
    // Moves a point 55% down the scene to the origin, enlarges, then moves it to the middle of the
    // view. The extra 1.25 keeps the view covered although that point is below the centre: the 45%
    // of the height beneath it becomes at least 56% of the view's height, and only 50% is needed.
    view.Draw(soft, Affine::Translate(-kScreenWidth / 2.0, -kScreenHeight * 0.55)
                        .Then(Affine::Scale(scale * 1.25))
                        .Then(Affine::Translate(width / 2.0, height / 2.0)));
    return view;
}

// Old paper, mottled by noise and browned toward the edges. The lambda captures by value because
// the returned paint outlives this function's parameters.
Paint Parchment(double w, double h, uint32_t seed)
{
    return Paint::Function(
        [=](double x, double y)
        {
            const double n = Noise::Fractal(x / 50.0, y / 50.0, 4, seed);
            // Is 1 at the nearest edge and 0 from 50 pixels inward. Squaring it below keeps the
            // browning close to the rim: 25 pixels in, edge is 0.5 and the dark colour gets a
            // share of only 0.175.
            const double edge = 1 - std::clamp(std::min({x, y, w - x, h - y}) / 50.0, 0.0, 1.0);
            return H(0xF6E6C0)
                .Mix(H(0xE2C894), static_cast<float>(0.5 + 0.5 * n))
                .Mix(H(0xB08850), static_cast<float>(edge * edge * 0.7));
        });
}

} // namespace

// Values of a below the stage count give that stage's medallion; from the count upward the entry
// is the whole map. The map is laid out in screen coordinates less the map's origin, so its land
// and trails fit the spots placed at the same anchors.
Picture MapArt::MapPicture(const ListEntry& e)
{
    const double w = e.width, h = e.height;
    Picture p(e.width, e.height);
    if (e.a < kStageCount)
    {
        // The stage in an oval frame.
        Path oval;
        oval.AddEllipse({w / 2, h / 2}, w / 2 - 3, h / 2 - 3);
        const Mask m = FillMask(p, oval);
        // Shadow, gold rim and ink line are the same oval grown by different amounts. Each covers
        // the middle of the one before, so only their outer rings remain visible.
        p.Paint(m.Grown(3).Shifted(1, 2).Blurred(1.5), H(0x000000, 0.4f));
        p.Paint(m.Grown(3), Paint::Linear({0, 0}, {0, h}, H(0xE8C070), H(0x8A5A20)));
        p.Paint(m.Grown(0.8), kInk);
        Picture view = StageView(e.a, e.width, e.height);
        Picture framed(e.width, e.height);
        // The white oval serves as a stencil: drawing the view atop it keeps the oval's coverage,
        // which cuts the rectangular view to shape with smooth edges.
        framed.Paint(m, H(0xFFFFFF));
        framed.DrawAt(view, 0, 0, 1.0f, Blend::kAtop);
        p.DrawAt(framed, 0, 0);
        // Taking away the oval moved down by 3 pixels leaves a thin crescent along the upper edge,
        // which becomes the gloss.
        p.Paint(m.Subtract(m.Shifted(0, 3)).Blurred(1), H(0xFFFFFF, 0.35f));
        return p;
    }
    // The whole map: land in a sea on old paper, trails between the stages.
    p.Fill(Path().AddRoundRect(0, 0, w, h, 22), Parchment(w, h, 41));
    const Paint sea = Paint::Function(
        [](double x, double y)
        {
            const double n = Noise::Fractal(x / 30.0, y / 30.0, 3, 43);
            return H(0x8EC8D8).Mix(H(0x6AA8C0), static_cast<float>(0.5 + 0.5 * n)).WithAlpha(0.85f);
        });
    p.Fill(Path().AddRoundRect(16, 16, w - 32, h - 32, 14), sea);
    // The land: a round island built from noise about the stages' places.
    // The map lies on the menu board's parchment; the sea reaches round the
    // island, the compass stands in it at the lower left.
    const Vec2 origin{kMapOrigin.x, kMapOrigin.y};
    std::vector<Vec2> anchors;
    Vec2 centre{0, 0};
    for (const MapPoint& a : kMapAnchors)
    {
        anchors.push_back(Vec2{a.x, a.y} - origin);
        // Adds up the mean of the anchors as they are read. The coast is measured from this
        // centre, so the loop has to finish before the coast is built.
        centre = centre + anchors.back() * (1.0 / std::size(kMapAnchors));
    }
    // The coast keeps a margin round each stage's ring of spots.
    const double shore = kMapSpotRing + 21;
    std::vector<Vec2> coast;
    // One coast point every 5 degrees around the centre.
    for (int32_t k = 0; k < 72; ++k)
    {
        const double a = 2 * kPi * k / 72;
        double r = 0;
        // Far enough out to hold every stage and its spots.
        for (const Vec2& anchor : anchors)
        {
            const Vec2 d = anchor - centre;
            // How far the anchor lies along this direction. Anchors behind the centre give a
            // negative value and do not push the coast out on this side.
            const double along = Dot(d, Polar(1, a));
            if (along > 0)
                r = std::max(r, along + shore -
                                    0.2 * std::fabs(d.x * std::sin(a) - d.y * std::cos(a)));
        }
        // A radius of at least 120 before the noise keeps the island round where no stage lies;
        // the noise then roughens the line by a few percent.
        r = std::max(r, 120.0) * (1 + 0.06 * Noise::Value(k * 0.35, 2, 44));
        coast.push_back(centre + Vec2{std::cos(a) * r * 1.08, std::sin(a) * r * 0.92});
    }
    Path island;
    island.AddSmoothClosed(coast);
    // Cut to the same rounded rectangle as the sea, so that the land cannot run over the paper's
    // border.
    const Mask land =
        FillMask(p, island).Intersect(FillMask(p, Path().AddRoundRect(16, 16, w - 32, h - 32, 14)));
    p.Paint(land.Grown(6).Blurred(2), H(0xF4E2A8));
    p.Paint(land.Grown(1), H(0x8A6A3A));
    p.Paint(land, Paint::Function(
                      [](double x, double y)
                      {
                          const double n = Noise::Fractal(x / 45.0, y / 45.0, 4, 45);
                          return H(0xA8C878).Mix(H(0x78A858), static_cast<float>(0.5 + 0.5 * n));
                      }));
    // Little hills and trees drawn in ink on the land.
    Random random(46);
    for (int32_t k = 0; k < 40; ++k)
    {
        // Both coordinates are drawn before any test, so a rejected place still uses up two random
        // numbers. Changing the tests therefore does not move the other hills and trees.
        const Vec2 at{random.Range(30, w - 30), random.Range(30, h - 30)};
        // Wants nearly full coverage at the point itself, which keeps the marks off the soft edge
        // of the coast.
        bool clear = land.At(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)) > 0.9;
        for (const Vec2& anchor : anchors)
            clear = clear && Length(at - anchor) > shore + 5;
        if (!clear)
            continue;
        // Counts attempts, not marks placed, so the share of hills among those drawn need not be
        // exactly a third.
        if (k % 3 == 0)
            p.Stroke({at + Vec2{-9, 4}, at + Vec2{0, -6}, at + Vec2{9, 4}}, 1.6, H(0x5A4A2A, 0.8f));
        else
        {
            p.Fill(Path().AddCircle(at, 5), H(0x4A7A3A, 0.85f));
            p.Stroke({at + Vec2{0, 4}, at + Vec2{0, 9}}, 1.4, H(0x5A3A1E));
        }
    }
    // Trails from stage to stage.
    for (size_t k = 0; k + 1 < anchors.size(); ++k)
    {
        const Vec2 a = anchors[k], b = anchors[k + 1];
        // The control point of a quadratic curve, set off at right angles by 0.18 of the distance.
        // The curve reaches half of that: stages 200 pixels apart have the control point 36 to the
        // side and the trail 18.
        const Vec2 mid = Lerp(a, b, 0.5) + Vec2{(b - a).y, -(b - a).x} * 0.18;
        for (int32_t i = 0; i <= 30; ++i)
        {
            const double t = i / 30.0;
            const Vec2 q = Lerp(Lerp(a, mid, t), Lerp(mid, b, t), t);
            // Every other step gets a dot, which makes the trail dotted, and steps near either end
            // are left out so that the dots stay clear of the spots around a stage.
            if (i % 2 == 0 && Length(q - a) > kMapSpotRing + 6 && Length(q - b) > kMapSpotRing + 6)
                p.Fill(Path().AddCircle(q, 2.2), H(0x8A3A1E, 0.8f));
        }
    }
    // A compass in the sea at the lower right.
    const Vec2 rose{w - 44, h - 42};
    p.Fill(Path().AddCircle(rose, 20), H(0xF6E6C0, 0.9f));
    p.Stroke({rose + Vec2{0, -23}, rose + Vec2{0, 23}}, 1.2, kInk);
    p.Stroke({rose + Vec2{-23, 0}, rose + Vec2{23, 0}}, 1.2, kInk);
    p.Fill(Path().AddStar(rose, 4, 19, 5, -kPi / 2),
           Paint::Linear(rose - Vec2{0, 19}, rose + Vec2{0, 19}, H(0xC83A2A), H(0x3A2A1A)));
    // The paper's border.
    p.Stroke({{10, 10}, {w - 10, 10}, {w - 10, h - 10}, {10, h - 10}}, 2, H(0x8A6A3A), true);
    return p;
}

// One row of cells, each a quarter of the width, so the cell order is part of the picture's
// meaning. With a equal to 1 the spots are pills with fully round ends, otherwise circles sized by
// the cell's width alone, so the height should not be less than a cell.
Picture MapArt::MapSpots(const ListEntry& e)
{
    // Four cells: closed, open, selected, under the pointer.
    Picture p(e.width, e.height);
    const double cell = e.width / 4.0, h = e.height;
    static const uint32_t kFill[4] = {0x9A948A, 0x5AC04A, 0xFFC83A, 0xFFFFFF};
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vec2 c{i * cell + cell / 2, h / 2};
        Path shape;
        // The 2 pixels left free on each side make room for the outline and keep a cell's glow
        // from spreading far into its neighbour.
        if (e.a == 1)
            shape.AddRoundRect(i * cell + 2, 2, cell - 4, h - 4, h / 2 - 2);
        else
            shape.AddCircle(c, cell / 2 - 2);
        const Mask m = FillMask(p, shape);
        // Only the selected cell and the one under the pointer glow; it has to be painted before
        // the ink and body that cover its middle.
        if (i >= 2)
            p.Paint(m.Grown(2).Blurred(1), H(i == 2 ? 0xFFE070 : 0xFFFFFF, 0.8f));
        p.Paint(m.Grown(1), kInk);
        p.Paint(m, Paint::Radial(c - Vec2{cell * 0.15, h * 0.2}, std::max(cell, h) * 0.7,
                                 H(kFill[i]).Lighter(0.35f), H(kFill[i]).Darker(0.15f)));
        if (i == 0)
            p.Stroke({c + Vec2{-2.5, -2.5}, c + Vec2{2.5, 2.5}}, 1.2, H(0x5A544A));
        if (i == 2)
            p.Fill(
                Path().AddStar(c, 5, std::min(cell, h) * 0.3, std::min(cell, h) * 0.13, -kPi / 2),
                H(0xFFFFFF));
    }
    return p;
}

Picture MapArt::Cloud(const ListEntry& e)
{
    // A round cloud that hides a stage not yet reached: puffs that stay
    // inside the picture, a grey rim that sets it off against a light sky.
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    // Centre x and y as shares of the width and height, then the radius as a share of the shorter
    // side, so the puffs stay round in a wide picture. In a square one they span 0.04 to 0.97
    // across and 0.15 to 0.9 down.
    const double puffs[][3] = {{0.24, 0.6, 0.2},
                               {0.42, 0.42, 0.27},
                               {0.63, 0.4, 0.24},
                               {0.78, 0.6, 0.19},
                               {0.5, 0.66, 0.24}};
    Path cloud;
    for (const auto& puff : puffs)
        cloud.AddCircle({w * puff[0], h * puff[1]}, std::min(w, h) * puff[2]);
    // All the circles go into one mask, so shadow, rim and shading follow the outline of the whole
    // cloud and not of each puff.
    const Mask m = Mask::Fill(cloud, {}, e.width, e.height).Blurred(0.6);
    p.Paint(m.Grown(1.5).Shifted(1, 2).Blurred(1.5), H(0x40506A, 0.35f));
    p.Paint(m.Grown(1), H(0x8A9AB0, 0.9f));
    p.Paint(m, Paint::Linear({0, h * 0.15}, {0, h * 0.85},
                             {{0, H(0xFFFFFF)}, {0.55, H(0xF4F8FC)}, {1, H(0xC8D4E2)}}));
    return p;
}

// Two layers that are meant to lie on each other: a from 0 to 3 gives a transparent ripple tile,
// from 4 upward the shading over the water.
Picture MapArt::Water(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    if (e.a < 4)
    {
        // Ripples that repeat every tile: light crests over clear water.
        const uint32_t seed = 50 + e.a;
        p.Fill(Path().AddRect(0, 0, w, h),
               Paint::Function(
                   [=](double x, double y)
                   {
                       // The noise repeats every 4 units and the tile spans exactly 4 both ways,
                       // so opposite edges meet. The sine that bends the rows completes one full
                       // turn across the width and is back at 0 at the far edge, so it leaves no
                       // seam.
                       const double n = Noise::FractalTiled(
                           x / w * 4, y / h * 4 + 0.5 * std::sin(2 * kPi * x / w), 3, 4.0, seed);
                       // Noise up to 0.15 stays fully clear and about 0.48 gives a full crest. A
                       // value of 0.3 gives 0.45, which is an opacity of 0.171, or 0.135 for a of
                       // 2 and 3.
                       const double crest = std::clamp((n - 0.15) * 3.0, 0.0, 1.0);
                       const bool lake = e.a >= 2;
                       return Rgba{1, 1, 1, static_cast<float>(crest * (lake ? 0.3 : 0.38))};
                   }));
        return p;
    }
    // The shading over the water: light at the horizon, deeper below; the
    // same at both side edges, as it is drawn twice across.
    const bool lagoon = e.a == 4;
    p.Fill(Path().AddRect(0, 0, w, h),
           Paint::Function(
               [=](double x, double y)
               {
                   const double t = y / h;
                   // Falls from 1 at the top to 0 a sixth of the way down, so a picture 300 high
                   // has its haze in the first 50 rows.
                   const double haze = std::max(0.0, 1 - t * 6);
                   const Rgba deep = lagoon ? H(0x0A3A5A) : H(0x0A2A4A);
                   // Only x is scaled to the repeat of 6, because only the side edges have to
                   // meet; y runs in steps of 20 pixels whatever the height.
                   const double shimmer =
                       0.05 * Noise::FractalTiled(x / w * 6, y / 20.0, 2, 6.0, 60 + e.a);
                   // The opacity grows with the square of the depth, from about 0.05 at the top to
                   // 0.55 at the bottom before the shimmer. The clamp is needed because the
                   // shimmer can be negative.
                   Rgba c = deep.WithAlpha(
                       static_cast<float>(std::clamp(0.05 + 0.5 * t * t + shimmer, 0.0, 1.0)));
                   if (haze > 0)
                       c = c.Mix(H(0xFFFFFF, 0.35f), static_cast<float>(haze));
                   return c;
               }));
    return p;
}

Picture MapArt::Island(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    // The other island is a mirrored layout: the hill and both palms use positions that add up to
    // 1, such as 0.4 and 0.6, while sand, reflection and bush are centred.
    const bool left = e.a == 0;
    // Its reflection first, then sand, a green hill and palms leaning in.
    Path sand;
    sand.AddEllipse({w / 2, h * 0.82}, w * 0.48, h * 0.14);
    p.Fill(Path().AddEllipse({w / 2, h * 0.9}, w * 0.46, h * 0.08), H(0x0A3A5A, 0.25f));
    p.Fill(sand, Paint::Linear({0, h * 0.7}, {0, h * 0.95}, H(0xF6E2A8), H(0xD8B070)));
    Path hill;
    hill.AddEllipse({w * (left ? 0.4 : 0.6), h * 0.76}, w * 0.36, h * 0.24);
    // The hill's ellipse reaches down to the bottom of the picture, so it is cut at the middle
    // line of the sand to stand on it.
    p.Paint(FillMask(p, hill).Intersect(FillMask(p, Path().AddRect(0, 0, w, h * 0.82))),
            Paint::Linear({0, h * 0.5}, {0, h * 0.82}, H(0x6AB04A), H(0x3A7A34)));
    Scenery::Tree(p, Scenery::TreeKind::kPalm, {w * (left ? 0.62 : 0.38), h * 0.78}, h * 0.82,
                  H(0x3E9E4A), H(0x9C7A4E), 48 + e.a);
    Scenery::Tree(p, Scenery::TreeKind::kPalm, {w * (left ? 0.3 : 0.7), h * 0.8}, h * 0.6,
                  H(0x4AAE50), H(0x9C7A4E), 49 + e.a);
    // Drawn last so that it stands in front of the palms and the foot of the hill.
    Scenery::Bush(p, {w * 0.5, h * 0.82}, w * 0.3, H(0x3E9A44), 50 + e.a);
    return p;
}

// Picks the drawing by the tip's key, not its number, so the key table can be reordered without
// changing which picture belongs to a key. Keys in the symbol table return early with one icon;
// the rest are composed below, and a key with no case gets a single bird coloured by its number.
Picture MapArt::Tip(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    const Vec2 c{w / 2, h / 2};
    Path frame;
    frame.AddRoundRect(2, 2, w - 4, h - 4, 10);
    const Mask m = FillMask(p, frame);
    p.Paint(m.Grown(1.5), kInk);
    p.Paint(m, Paint::Linear({0, 0}, {0, h}, H(0xD8F0FF), H(0x9AC8E8)));
    // An index outside the table takes the first or last key. Holding it as a string makes the
    // comparisons below compare text and not pointers.
    const std::string key =
        kTipKeys[std::clamp(e.a, 0, static_cast<int32_t>(std::size(kTipKeys)) - 1)];
    using Symbol = IconArt::Symbol;
    auto bird = [&](int32_t color, Vec2 at, double s)
    {
        BirdArt::Pose pose;
        BirdArt::Draw(p, color, at, s, pose);
    };
    struct Pictogram
    {
        const char* key;
        Symbol symbol;
    };
    static const Pictogram kSymbols[] = {
        {"tip_pause", Symbol::kPause},
        {"tip_slow", Symbol::kSlow},
        {"tip_back", Symbol::kBack},
        {"tip_help", Symbol::kAimGuide},
        {"tip_up", Symbol::kUp},
        {"tip_rainbow", Symbol::kRainbow},
        {"tip_bomb", Symbol::kBomb},
        {"tip_rocket", Symbol::kRocket},
        {"tip_phoenix", Symbol::kPhoenix},
        {"tip_cbomb", Symbol::kColorBomb},
        {"tip_ninja", Symbol::kShuriken},
        {"tip_rocketb", Symbol::kRocketBomb},
        {"tip_triple", Symbol::kTripleRocket},
        {"tip_cphoenix", Symbol::kColorPhoenix},
        {"tip_coins", Symbol::kCoin},
    };
    for (const Pictogram& pictogram : kSymbols)
    {
        if (key == pictogram.key)
        {
            IconArt::Draw(p, pictogram.symbol, c, w * 0.62);
            return p;
        }
    }
    // Both share a bird at the bottom and four dots. For the deflector the dots go right to 0.7 of
    // the width and turn back to 0.5, with the round deflector beside the turn.
    if (key == "tip_aim" || key == "tip_deflector")
    {
        // A dotted flight from the bottom, off a wall when it is a deflector.
        const std::vector<Vec2> dots = key == "tip_aim" ? std::vector<Vec2>{{w * 0.5, h * 0.8},
                                                                            {w * 0.55, h * 0.6},
                                                                            {w * 0.6, h * 0.4},
                                                                            {w * 0.65, h * 0.22}}
                                                        : std::vector<Vec2>{{w * 0.3, h * 0.8},
                                                                            {w * 0.5, h * 0.6},
                                                                            {w * 0.7, h * 0.4},
                                                                            {w * 0.5, h * 0.2}};
        for (const Vec2& d : dots)
            p.Fill(Path().AddCircle(d, 2.4), H(0xFFFFFF));
        if (key == "tip_deflector")
            p.Fill(Path().AddCircle({w * 0.78, h * 0.33}, 6),
                   Paint::Radial({w * 0.76, h * 0.3}, 7, H(0xFFE8A0), H(0xB07A20)));
        bird(1, {w * 0.5, h * 0.82}, 0.5);
    }
    else if (key == "tip_swap")
    {
        bird(2, {w * 0.3, h * 0.62}, 0.5);
        bird(4, {w * 0.7, h * 0.62}, 0.5);
        std::vector<Vec2> arc;
        // Runs from -153 to -27 degrees. As y grows downward, that passes over the top from the
        // left bird to the right one, and the arrowhead sits on the last point.
        for (int32_t k = 0; k <= 10; ++k)
            arc.push_back(c + Vec2{0, h * 0.1} + Polar(w * 0.3, -kPi * 0.85 + kPi * 0.7 * k / 10));
        p.Stroke(arc, 2.5, H(0x2A6AB0));
        p.Fill(Path().AddPolygon(
                   {arc.back() + Vec2{-5, -3}, arc.back() + Vec2{3, -5}, arc.back() + Vec2{1, 4}}),
               H(0x2A6AB0));
    }
    else if (key == "tip_chain" || key == "tip_combo" || key == "tip_gap")
    {
        // Four places in a row. The chain shows colours 1, 1, 1, 3; the gap leaves the third place
        // empty; the combo shows 4, 4, 1, 1 with a star above.
        const int32_t colors[4] = {1, 1, 1, 3};
        for (int32_t k = 0; k < 4; ++k)
        {
            if (key == "tip_gap" && k == 2)
                continue;
            bird(key == "tip_combo" ? (k < 2 ? 4 : 1) : colors[k], {w * (0.2 + 0.2 * k), h * 0.6},
                 0.42);
        }
        if (key == "tip_combo")
            p.Fill(Path().AddStar({w * 0.5, h * 0.25}, 5, 9, 4, -kPi / 2), H(0xFFD030));
    }
    else if (key == "tip_grid" || key == "tip_drop")
    {
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t col = 0; col < 4 - row % 2; ++col)
            {
                // Odd rows have one bird fewer and move by 6, half the spacing of 12, so they sit
                // between their neighbours. For the drop the last row hangs 12 pixels lower, apart
                // from the others.
                const Vec2 at{w * 0.2 + col * 12 + (row % 2) * 6,
                              h * 0.22 + row * 10 + (key == "tip_drop" && row == 2 ? 12 : 0)};
                const Mask disc = FillMask(p, Path().AddCircle(at, 5));
                p.Paint(disc.Grown(0.8), kInk);
                p.Paint(disc, BirdColors::Body((row * 3 + col) % 6 + 1));
            }
        p.Stroke({{w * 0.12, h * 0.84}, {w * 0.88, h * 0.84}}, 2.5, H(0xE03A2E));
    }
    else if (key == "tip_tubes")
    {
        p.Fill(Path().AddRoundRect(w * 0.18, h * 0.35, w * 0.64, h * 0.3, 8),
               Paint::Linear({0, h * 0.35}, {0, h * 0.65}, H(0x8ADAC8), H(0x2A8A7A)));
        bird(2, {w * 0.14, h * 0.5}, 0.38);
    }
    else
        bird(e.a % 8, c, 0.6);
    return p;
}

// Three kinds for each set: a of 7 is set 2, kind 1, a bank of mist. The leaf table has four sets,
// so trees and rocks need a below 12.
Picture MapArt::Decor(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    const int32_t set = e.a / 3;
    static const uint32_t kLeaves[4] = {0x4F9A3A, 0xE2902E, 0x2F6A4A, 0x3E8A6A};
    switch (e.a % 3)
    {
        case 0:
        {
            // A clump of trees.
            Random random(70 + e.a);
            // The trees differ in height and seed, and their seeds include a, so two clumps do not
            // repeat each other.
            for (int32_t k = 0; k < 3; ++k)
                Scenery::Tree(p, set == 2 ? Scenery::TreeKind::kPine : Scenery::TreeKind::kRound,
                              {w * (0.25 + 0.25 * k), h - 2}, h * random.Range(0.7, 0.98),
                              H(kLeaves[set]), H(0x6A4428), 80 + e.a * 3 + k);
            break;
        }
        case 1:
        {
            // A long bank of mist that drifts: one soft shape, thinning out
            // towards its ends, painted once so that no outline shows inside.
            Random random(90 + e.a * 4);
            Path bank;
            // The number of puffs follows the shape of the picture: 300 by 60 gives 300 / 27, cut
            // down to 11. Five is the least, so a short bank still looks uneven.
            const int32_t puffs = std::max(5, static_cast<int32_t>(w / (h * 0.45)));
            for (int32_t k = 0; k < puffs; ++k)
            {
                const double t = (k + 0.5) / puffs;
                // The sine makes puffs big in the middle and small at the ends. Raising each
                // centre by half its radius makes the big ones swell upward: without the random
                // part a middle puff spans about 0.08 to 0.8 of the height, an end one about 0.38
                // to 0.7.
                const double r = h * (0.16 + 0.2 * std::sin(kPi * t)) * random.Range(0.8, 1.2);
                bank.AddCircle({w * (0.08 + 0.84 * t), h * 0.62 - r * 0.5}, r);
            }
            // A flat ellipse along the foot ties the puffs into one bank.
            bank.AddEllipse({w / 2, h * 0.64}, w * 0.46, h * 0.16);
            const Mask m = Mask::Fill(bank, {}, e.width, e.height).Blurred(h * 0.06);
            p.Paint(m, Paint::Linear({0, h * 0.15}, {0, h * 0.85}, H(0xFFFFFF, 0.75f),
                                     H(0xDCE6F0, 0.45f)));
            break;
        }
        default:
            Scenery::Rock(p, {w * 0.5, h - 3}, w * 0.85, h * 0.7,
                          set == 3 ? H(0x8A9098) : H(0x9A8E80), 100 + e.a);
            Scenery::Bush(p, {w * 0.25, h - 2}, w * 0.35, H(kLeaves[set]), 110 + e.a);
            break;
    }
    return p;
}

// Variant 2 is the horn, which has no frame and returns early. The others share a framed sky and a
// gun, and differ in the birds between them. The scene is painted on a picture of its own and laid
// over the frame without being clipped, so positions must stay within the frame.
Picture MapArt::Illustration(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    if (e.a == 2)
    {
        // A golden horn.
        Path horn;
        horn.MoveTo({w * 0.08, h * 0.46})
            .LineTo({w * 0.55, h * 0.42})
            .CubicTo({w * 0.75, h * 0.4}, {w * 0.85, h * 0.15}, {w * 0.95, h * 0.08})
            .LineTo({w * 0.95, h * 0.92})
            .CubicTo({w * 0.85, h * 0.85}, {w * 0.75, h * 0.6}, {w * 0.55, h * 0.58})
            .LineTo({w * 0.08, h * 0.54})
            .Close();
        const Mask m = FillMask(p, horn);
        p.Paint(m.Grown(1.3), kInk);
        p.Paint(m, Paint::Linear({0, h * 0.1}, {0, h * 0.9}, H(0xFFF0A0), H(0xC88A18)));
        p.Fill(Path().AddEllipse({w * 0.95, h * 0.5}, w * 0.05, h * 0.42), H(0x8A5A10));
        p.Fill(Path().AddRoundRect(w * 0.02, h * 0.4, w * 0.08, h * 0.2, 3), H(0xC88A18));
        return p;
    }
    Path frame;
    frame.AddRoundRect(2, 2, w - 4, h - 4, 12);
    const Mask m = FillMask(p, frame);
    p.Paint(m.Grown(1.5), kInk);
    p.Paint(m, Paint::Linear({0, 0}, {0, h}, H(0xCDEBFA), H(0x9ACB9A)));
    Picture inside(e.width, e.height);
    // Shared by all the birds here. The chain changes its stride, and the bird on the gun is drawn
    // later with the value the last chain left.
    BirdArt::Pose pose;
    // A track with a chain of birds rolling along it toward the greedy nest
    // at its end: a line through the points, the birds on it.
    auto chain = [&](const std::vector<Vec2>& track, int32_t birds, int32_t from, double step,
                     int32_t firstColor)
    {
        inside.Stroke(track, 3, H(0xE2C48A));
        for (int32_t k = 0; k < birds; ++k)
        {
            // The track must not be empty, and birds past its end gather on the last point. From 4
            // in steps of 3.6 the fractions are dropped, giving points 4, 7, 11, 14 and so on.
            const size_t at = std::min(track.size() - 1, static_cast<size_t>(from + k * step));
            pose.stride = k * 0.13;
            // Halving k gives neighbouring birds the same colour in pairs, cycling through 1 to 5.
            // The 5 pixels of lift set the bird on the line and not across it.
            BirdArt::Draw(inside, (firstColor + k / 2) % 5 + 1, track[at] - Vec2{0, 5}, 0.42, pose);
        }
    };
    auto nest = [&](Vec2 at)
    {
        inside.Fill(Path().AddEllipse(at, 16, 11),
                    Paint::Radial(at - Vec2{2, 5}, 18, H(0xB08A58), H(0x6A4424)));
        inside.Fill(Path().AddEllipse(at + Vec2{0, 5}, 7, 4), H(0x4A0A0A));
    };
    if (e.a == 0)
    {
        // A chain of birds along a curve into the greedy nest.
        std::vector<Vec2> track;
        for (int32_t k = 0; k <= 40; ++k)
            track.push_back(
                {w * 0.06 + w * 0.78 * k / 40, h * 0.42 + h * 0.2 * std::sin(k * 0.16)});
        // Nine birds reach point 32 of 40, which leaves a stretch of bare track before the nest.
        chain(track, 9, 4, 3.6, 0);
        nest({w * 0.9, h * 0.5});
    }
    else if (e.a == 1)
    {
        // Rows of birds at the top, the deadline below.
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t col = 0; col < 12 - row % 2; ++col)
                BirdArt::Draw(inside, (row + col / 2) % 6 + 1,
                              {w * 0.08 + col * 17.5 + (row % 2) * 8.75, h * 0.18 + row * 15}, 0.36,
                              pose);
        inside.Stroke({{w * 0.05, h * 0.56}, {w * 0.95, h * 0.56}}, 3, H(0xE03A2E));
    }
    else
    {
        // Two tracks at once, each fed chain after chain: the birds come in
        // from the left edge in a hurry, with a gap before the next chain.
        for (int32_t lane = 0; lane < 2; ++lane)
        {
            const double y0 = h * (0.2 + 0.3 * lane);
            std::vector<Vec2> track;
            for (int32_t k = 0; k <= 40; ++k)
                track.push_back({w * 0.04 + w * 0.8 * k / 40, y0 + h * 0.06 * std::sin(k * 0.3)});
            // The first chain takes points 1, 4, 7 and 11 and the second starts at 22, which makes
            // the gap between them. The first colours differ by lane and chain.
            chain(track, 4, 1, 3.4, lane * 2);
            chain(track, 4, 22, 3.4, lane * 2 + 1);
            for (int32_t k = 0; k < 3; ++k)
                inside.Stroke({{w * 0.02, y0 - 9 + 5.0 * k}, {w * 0.06, y0 - 9 + 5.0 * k}}, 1.2,
                              H(0xFFFFFF, 0.8f));
            nest({w * 0.9, y0 + 4});
        }
    }
    // The gun at the bottom, turned toward the birds: its barrel banded in
    // the loaded bird's colour on a wheeled base, as the play field shows it,
    // whole inside the frame.
    const Vec2 pivot{w * 0.5, h - 21};
    // The gun is described around its pivot with up as negative y. The turn must come before the
    // move, or the barrel would swing about the picture's corner.
    const Affine turn = Affine::Rotate(-0.25).Then(Affine::Translate(pivot.x, pivot.y));
    Path barrel;
    barrel.AddPolygon(
        {turn.Apply({-5, 0}), turn.Apply({-5, -24}), turn.Apply({5, -24}), turn.Apply({5, 0})});
    const Mask tube = FillMask(inside, barrel);
    inside.Paint(tube.Grown(1), kInk);
    inside.Paint(tube, Paint::Linear(turn.Apply({-5, 0}), turn.Apply({5, 0}),
                                     {{0, H(0x5A3A22)}, {0.35, H(0xB07A48)}, {1, H(0x4A2E18)}}));
    Path band;
    band.AddPolygon(
        {turn.Apply({-5, -15}), turn.Apply({-5, -11}), turn.Apply({5, -11}), turn.Apply({5, -15})});
    inside.Fill(band, BirdColors::Body(2));
    // Sits 3 units beyond the muzzle, which is at 24, and has the same colour number as the band.
    BirdArt::Draw(inside, 2, turn.Apply({0, -27}), 0.3, pose);
    Path base;
    base.MoveTo(pivot + Vec2{-15, 12})
        .LineTo(pivot + Vec2{-11, 0})
        .QuadTo(pivot + Vec2{0, -9}, pivot + Vec2{11, 0})
        .LineTo(pivot + Vec2{15, 12})
        .Close();
    // Painted after the barrel so that it hides the barrel's lower end.
    const Mask foot = FillMask(inside, base);
    inside.Paint(foot.Grown(1), kInk);
    inside.Paint(foot,
                 Paint::Linear(pivot - Vec2{0, 8}, pivot + Vec2{0, 12}, H(0x8A6A4A), H(0x4A3220)));
    for (double dx : {-9.0, 9.0})
    {
        // The rim reaches 8 + 4.5 + 0.8 below the pivot, so it ends about 7.7 pixels above the
        // picture's bottom, inside the frame.
        const Mask wheel = FillMask(inside, Path().AddCircle(pivot + Vec2{dx, 8}, 4.5));
        inside.Paint(wheel.Grown(0.8), kInk);
        inside.Paint(wheel,
                     Paint::Radial(pivot + Vec2{dx - 1.5, 6.5}, 6, H(0xB0B4BA), H(0x4A4E56)));
    }
    p.DrawAt(inside, 0, 0);
    // Leaves a light band 3 pixels wide along the inner edge of the frame, painted last so that it
    // lies over the scene as well.
    p.Paint(m.Subtract(FillMask(p, Path().AddRoundRect(5, 5, w - 10, h - 10, 10))),
            H(0xFFFFFF, 0.3f));
    return p;
}

} // namespace DataGen
