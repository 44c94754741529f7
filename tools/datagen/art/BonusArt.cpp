/*
 * Draws the bonus icons, special birds, coin and gems as vertical strips of animation frames. Icon
 * chooses by the entry's a between the glow, a Badge and a SpecialBird, drawing each frame in its
 * own cell before placing it in the strip. Coin and Diamond paint straight into the strip, so
 * their coordinates include the frame's offset from the top. Motion comes from the frame's share
 * of the strip, mostly through sines that return to their start. Within a frame, painting order
 * matters, as later shapes cover earlier ones.
 */
#include "tools/datagen/art/BonusArt.h"

#include "tools/datagen/art/BirdArt.h"
#include "tools/datagen/art/BirdColors.h"
#include "tools/datagen/art/IconArt.h"
#include "tools/datagen/art/Path.h"

#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
using Symbol = IconArt::Symbol;

// Short for a hex colour with an optional alpha, opaque unless told otherwise.
Rgba H(uint32_t rgb, float alpha = 1.0f)
{
    return Rgba::Hex(rgb, alpha);
}

// The pictogram of each bonus type and special kind.
Symbol SymbolOf(int32_t kind)
{
    // A bonus and its matching special bird have different numbers but share a pictogram, such as
    // 7 and 20 for the bomb. Numbers without a case, such as 11 and 16, get the stone.
    switch (kind)
    {
        case 1:
            return Symbol::kPause;
        case 2:
            return Symbol::kSlow;
        case 3:
            return Symbol::kBack;
        case 4:
        case 19:
            return Symbol::kAimGuide;
        case 5:
            return Symbol::kUp;
        case 6:
        case 22:
            return Symbol::kRainbow;
        case 7:
        case 20:
            return Symbol::kBomb;
        case 8:
        case 21:
            return Symbol::kRocket;
        case 9:
        case 17:
            return Symbol::kPhoenix;
        case 10:
        case 27:
            return Symbol::kColorBomb;
        case 12:
        case 26:
            return Symbol::kRocketBomb;
        case 13:
        case 24:
            return Symbol::kShuriken;
        case 14:
        case 23:
            return Symbol::kTripleRocket;
        case 15:
        case 18:
            return Symbol::kColorPhoenix;
        case 25:
            return Symbol::kBottle;
        default:
            return Symbol::kStone;
    }
}

// A bonus badge at the bird's shoulder: a bright disc with the pictogram,
// beating with the frames.
void Badge(Picture& p, int32_t kind, double beat, Vec2 centre, double size)
{
    // The radius swings by 0.04 of the size either way. At size 17 it peaks at 9.18, and the 1.2
    // rim brings that to 10.38, just inside the cell's edges when the centre is at 10.5.
    const double r = size * (0.5 + 0.04 * beat);
    const Mask disc = Mask::Fill(Path().AddCircle(centre, r), {}, p.Width(), p.Height());
    // The grown disc goes first, so that only its outer edge remains visible as a dark rim.
    p.Paint(disc.Grown(1.2), H(0x2A1A10));
    p.Paint(disc,
            Paint::Radial(centre + Vec2{-r * 0.3, -r * 0.35}, r * 1.4, H(0xFFFFFF), H(0xFFE8A0)));
    IconArt::Draw(p, SymbolOf(kind), centre, size * 0.82 * (1 + 0.05 * beat));
}

// Flames rising from a base, flickering with the frame.
void Flames(Picture& p, Vec2 base, double width, double height, const Rgba& outer,
            const Rgba& inner, int32_t frame)
{
    for (int32_t k = 0; k < 5; ++k)
    {
        // Spreads five flames evenly about the base: with a width of 34 they stand 6.8 apart, from
        // -13.6 to 13.6. Each is two sevenths of the width across at its foot, about 9.7, so
        // neighbours overlap and leave no gaps.
        const double x = base.x + (k - 2) * width / 5;
        // The height stays between 55 and 100 percent of the full height. Adding k to the phase
        // keeps the five flames from rising together.
        const double h = height * (0.55 + 0.45 * std::fabs(std::sin(k * 1.7 + frame * 1.3)));
        Path f;
        f.MoveTo({x - width / 7, base.y})
            .QuadTo({x - width / 9, base.y - h * 0.6}, {x + std::sin(frame + k) * 2, base.y - h})
            .QuadTo({x + width / 9, base.y - h * 0.6}, {x + width / 7, base.y})
            .Close();
        // The inner colour sits at the base and fades into a partly transparent outer colour at
        // this flame's own tip, so short flames show the full gradient too.
        p.Fill(f, Paint::Linear({0, base.y}, {0, base.y - h}, inner, outer.Faded(0.7f)));
    }
}

// The special birds: a bird of their own colours with their sign.
void SpecialBird(Picture& p, int32_t kind, int32_t frame, int32_t frames, Vec2 c, double scale)
{
    // Stops short of 1 so the last frame does not repeat the first; a single frame stays at phase
    // 0.
    const double t = frames > 1 ? static_cast<double>(frame) / frames : 0;
    BirdArt::Pose pose;
    pose.lookX = 0.6;
    // Starts from the white bird's style, and the cases below replace what they need. The mark
    // colour of -1 matches none of the bird colours.
    BirdArt::Style style = BirdArt::StyleOf(0);
    style.markColor = -1;
    const double s = scale;
    switch (kind)
    {
        case 17:
        case 18:
        {
            // The phoenixes: birds of fire, burning brighter frame by frame.
            const bool colored = kind == 18;
            const Rgba hot = colored ? H(0xC060FF) : H(0xFF5A1A),
                       warm = colored ? H(0x60E0FF) : H(0xFFD040);
            // The flames are painted before the bird so that they burn behind it, shifted left
            // because it looks to the right.
            Flames(p, c + Vec2{-4 * s, 6 * s}, 34 * s, 26 * s, hot, warm, frame);
            style.body = hot.Mix(warm, 0.35f);
            style.belly = warm.Lighter(0.3f);
            style.shade = hot.Darker(0.4f);
            style.outline = hot.Darker(0.65f);
            style.spikyCrest = true;
            pose.crest = 1;
            pose.flap = 0.5 + 0.3 * std::sin(2 * kPi * t);
            pose.legs = 0;
            BirdArt::Draw(p, style, c, s, pose);
            break;
        }
        case 19:
        {
            // The aim guide: a pale ghost of a bird over a sight.
            Picture ghost(p.Width(), p.Height());
            style.body = H(0xE8F4FF);
            style.belly = H(0xFFFFFF);
            style.shade = H(0x9AB8D8);
            style.outline = H(0x5A7A9A);
            pose.flap = 0.3 + 0.3 * std::sin(2 * kPi * t);
            pose.legs = 0;
            BirdArt::Draw(ghost, style, c, s, pose);
            // The ghost is drawn whole on its own picture and then laid down once at 0.8. Painting
            // its parts half transparent one by one would let overlapping parts show through each
            // other. The sight is drawn afterwards and keeps its full strength.
            p.DrawAt(ghost, 0, 0, 0.8f);
            IconArt::Draw(p, Symbol::kAimGuide, c + Vec2{0, 3 * s}, 16 * s);
            break;
        }
        case 20:
        case 27:
        case 26:
        {
            // Bombs with a bird's face: the fuse's spark flickers.
            IconArt::Draw(p,
                          kind == 20   ? Symbol::kBomb
                          : kind == 27 ? Symbol::kColorBomb
                                       : Symbol::kRocketBomb,
                          c, 40 * s * (1 + 0.03 * std::sin(2 * kPi * t)));
            // The rocket bomb is the one of the three without a face.
            if (kind != 26)
            {
                const Vec2 face = c + Vec2{1 * s, 3 * s};
                for (int32_t i = 0; i < 2; ++i)
                {
                    // The eyes sit at -1 and 5.5 from the face point, right of the middle, so the
                    // bomb looks to the right, where its beak also points.
                    const Vec2 e = face + Vec2{(i ? 5.5 : -1) * s, -2 * s};
                    p.Fill(Path().AddEllipse(e, 2.8 * s, 3.4 * s), H(0xFFFFFF));
                    p.Fill(Path().AddCircle(e + Vec2{0.8 * s, 0.5 * s}, 1.5 * s), H(0x1A1410));
                }
                p.Fill(Path().AddPolygon({face + Vec2{7 * s, 1 * s}, face + Vec2{13 * s, 3 * s},
                                          face + Vec2{7 * s, 5 * s}}),
                       H(0xFFA62A));
            }
            // The spark shows on odd frames only, so a single-frame picture has none.
            if (frame % 2 == 1)
                p.Fill(Path().AddStar(c + Vec2{12 * s, -17 * s}, 6, 5 * s, 2 * s, t * 3),
                       H(0xFFFFFF, 0.9f));
            break;
        }
        case 21:
        case 23:
        {
            // Rockets, pointing the way they fly, their exhaust flickering.
            const Vec2 tail = c + Vec2{kind == 21 ? -12 * s : 0, kind == 21 ? 12 * s : 16 * s};
            // Swings between 2 and 8, twice in one strip. With eight frames, frame 1 has a t of
            // 0.125 and so reaches the full 8.
            const double flame = 5 + 3 * std::sin(2 * kPi * t * 2);
            // The comparison counts as 1 or 0: for kind 21 the exhaust moves left as well as down
            // and turns by 45 degrees, while for 23 it goes straight down. It is painted before
            // the rocket, which then covers its near end.
            p.Fill(Path().AddEllipse(tail + Vec2{-flame * 0.5 * s * (kind == 21), flame * 0.5 * s},
                                     5 * s, flame * s, kind == 21 ? kPi / 4 : 0),
                   Paint::Radial(tail, flame * s, H(0xFFFFFF), H(0xFF6020, 0.0f)));
            IconArt::Draw(p, kind == 21 ? Symbol::kRocket : Symbol::kTripleRocket, c, 42 * s);
            break;
        }
        case 22:
        {
            // The rainbow bird: bands of the bird colours, drifting.
            style.bodyPaint = [c, t](double x, double y)
            {
                // Bands are 5.5 high and slope gently with x. Over a full strip t * 6 moves them
                // by six bands, one whole round of the colours, so the loop has no jump.
                const double band = (y - c.y) / 5.5 + (x - c.x) / 14 + t * 6;
                static const uint32_t kBands[6] = {0xFF3030, 0xFF9A20, 0xFFE030,
                                                   0x40C040, 0x3090FF, 0x9050E0};
                // The remainder of a negative number is negative in C++, so 6 is added and the
                // remainder taken again. A band of -1 becomes 5, the last colour, instead of an
                // index before the table.
                const int32_t i = ((static_cast<int32_t>(std::floor(band)) % 6) + 6) % 6;
                return Rgba::Hex(kBands[i]);
            };
            style.belly = H(0xFFFFFF, 0.6f);
            style.outline = H(0x3A2A4A);
            pose.crest = 0.6;
            BirdArt::Draw(p, style, c, s, pose);
            break;
        }
        case 24:
        {
            // The ninja: a dark bird with a red headband whose tails flutter.
            style.body = H(0x2E3440);
            style.belly = H(0x4A5260);
            style.shade = H(0x0E1016);
            style.outline = H(0x000000);
            pose.eyes = BirdArt::Eyes::kOpen;
            pose.lids = 0.3;
            BirdArt::Draw(p, style, c, s, pose);
            const Vec2 knot = c + Vec2{-12 * s, -9 * s};
            // The headband goes on after the bird so that it lies across the forehead.
            p.Stroke({c + Vec2{-13 * s, -8 * s}, c + Vec2{13 * s, -7 * s}}, 3.2 * s, H(0xE02A2A));
            const double wave = 3 * std::sin(2 * kPi * t);
            // The first point is the fixed knot and the other two move together with the wave, so
            // the tail flutters without coming loose.
            p.Stroke({knot, knot + Vec2{-6 * s, -2 * s + wave * s},
                      knot + Vec2{-12 * s, 1 * s + wave * s}},
                     2.4 * s, H(0xE02A2A));
            break;
        }
        case 25:
        {
            // The merry bird: flushed, swaying, a bottle under its wing.
            style = BirdArt::StyleOf(3);
            // Set again because taking colour 3's style replaced the whole style, including the
            // earlier -1.
            style.markColor = -1;
            pose.tilt = 0.15 * std::sin(2 * kPi * t);
            pose.eyes = BirdArt::Eyes::kHappy;
            pose.blush = true;
            pose.beak = 0.3;
            BirdArt::Draw(p, style, c, s, pose);
            IconArt::Draw(p, Symbol::kBottle, c + Vec2{-6 * s, 8 * s}, 16 * s);
            break;
        }
        default:
            // From Icon this is reached by 16 and by numbers above 27, which SymbolOf turns into
            // the stone.
            IconArt::Draw(p, SymbolOf(kind), c, 36 * s);
            break;
    }
}

} // namespace

Picture BonusArt::Icon(const ListEntry& e)
{
    const int32_t frames = e.mode == ImageLists::kStatic ? 1 : e.frames;
    Picture strip(e.width, e.height * frames);
    for (int32_t f = 0; f < frames; ++f)
    {
        Picture cell(e.width, e.height);
        // One full beat from 0 up to 1, down to -1 and back over the strip. A static picture stays
        // at the resting size.
        const double beat = frames > 1 ? std::sin(2 * kPi * f / frames) : 0;
        const Vec2 c{e.width / 2.0, e.height / 2.0};
        if (e.a == 0)
        {
            // The glow behind a bonus: a ring round the bird, tinted by the game.
            const double r = 16.5 + beat;
            // Cutting a smaller disc out of a larger one leaves a band 5 pixels wide, from 14 to
            // 19 at rest, and the blur then softens both edges. It is painted white so that a tint
            // applied later sets its colour.
            const Mask ring =
                Mask::Fill(Path().AddCircle(c, r + 2.5), {}, e.width, e.height)
                    .Subtract(Mask::Fill(Path().AddCircle(c, r - 2.5), {}, e.width, e.height))
                    .Blurred(1.6);
            cell.Paint(ring, H(0xFFFFFF, 0.85f));
        }
        else if (e.a <= 15)
            Badge(cell, e.a, beat, {10.5, 10.5}, 17);
        else
            SpecialBird(cell, e.a, f, frames, c + Vec2{0, e.height == 46 ? 0 : 0.5},
                        e.height / 46.0);
        strip.Place(cell, 0, f * e.height);
    }
    return strip;
}

Picture BonusArt::Coin(const ListEntry& e)
{
    Picture strip(e.width, e.height * e.frames);
    // The cosine covers only half a turn, which is enough because the width uses its absolute
    // value and both faces look alike. With eight frames the coin is full width at frame 0 and
    // edge-on at frame 4.
    for (int32_t f = 0; f < e.frames; ++f)
    {
        // A gold coin with a bird on its face, turning.
        const double turn = std::cos(kPi * f / e.frames);
        const double r = e.height * 0.4;
        const Vec2 c{e.width / 2.0, f * e.height + e.height / 2.0};
        // Moves the centre to the origin, narrows, then moves back; scaling alone would also drag
        // the coin towards the left edge. The width never falls below 0.12, so a thin sliver is
        // left when the coin is edge-on.
        const Affine squeeze = Affine::Translate(-c.x, -c.y)
                                   .Then(Affine::Scale(std::max(0.12, std::fabs(turn)), 1))
                                   .Then(Affine::Translate(c.x, c.y));
        const Mask rim = Mask::Fill(Path().AddCircle(c, r), squeeze, strip.Width(), strip.Height());
        strip.Paint(rim.Grown(1.0), H(0x6A4408));
        strip.Paint(rim, Paint::Linear(c - Vec2{r, r}, c + Vec2{r, r}, H(0xFFE27A), H(0xC88A10)));
        const Mask face =
            Mask::Fill(Path().AddCircle(c, r * 0.74), squeeze, strip.Width(), strip.Height());
        strip.Paint(face, Paint::Linear(c - Vec2{r, r}, c + Vec2{r, r}, H(0xF8C838), H(0xFFE890)));
        // Leaves the emblem out when the coin is too narrow to show it. With eight frames, frame 3
        // has a turn of about 0.38 and keeps it, while frame 4 loses it.
        if (std::fabs(turn) > 0.3)
        {
            // The emblem: a small bird's head.
            Path bird;
            bird.AddCircle(c + Vec2{-1, 1}, r * 0.36);
            bird.AddPolygon({c + Vec2{r * 0.25, -r * 0.05}, c + Vec2{r * 0.58, r * 0.08},
                             c + Vec2{r * 0.25, r * 0.22}});
            bird.AddEllipse(c + Vec2{-r * 0.05, -r * 0.42}, r * 0.1, r * 0.18, 0.3);
            strip.Paint(Mask::Fill(bird, squeeze, strip.Width(), strip.Height()), H(0xC0820C));
        }
        // A glint sliding across as it turns.
        strip.Fill(Path().AddEllipse(c + Vec2{-r * 0.35 * turn, -r * 0.45},
                                     r * 0.22 * std::fabs(turn) + 0.5, r * 0.1),
                   H(0xFFFFFF, 0.8f));
    }
    return strip;
}

Picture BonusArt::Diamond(const ListEntry& e)
{
    static const uint32_t kColors[4] = {0xE8F6FF, 0xFF6BD8, 0xFF3A3A, 0x34E06A};
    // Keeps the index within the four colours, so 5 gives the same gem as 1.
    const Rgba gem = H(kColors[e.a & 3]);
    Picture strip(e.width, e.height * e.frames);
    for (int32_t f = 0; f < e.frames; ++f)
    {
        // Corners are given as fractions of the cell, so the gem fits any size; top moves them
        // down to this frame's cell.
        const double w = e.width, h = e.height, top = f * h;
        const Vec2 c{w / 2, top + h * 0.46};
        // A cut gem: crown facets over a pointed pavilion.
        const Vec2 tl{w * 0.22, top + h * 0.3}, tr{w * 0.78, top + h * 0.3},
            l{w * 0.06, top + h * 0.42}, r{w * 0.94, top + h * 0.42}, b{w / 2, top + h * 0.92},
            t1{w * 0.38, top + h * 0.16}, t2{w * 0.62, top + h * 0.16};
        Path outline;
        // The corners go round in order, from the left one over the crown to the right and down to
        // the point. Another order would make the outline cross itself.
        outline.AddPolygon({l, tl, t1, t2, tr, r, b});
        const Mask body = Mask::Fill(outline, {}, strip.Width(), strip.Height());
        strip.Paint(body.Grown(0.9), gem.Darker(0.6f));
        strip.Paint(body, Paint::Linear({0, top + h * 0.15}, {0, top + h * 0.9}, gem.Lighter(0.35f),
                                        gem.Darker(0.3f)));
        // The crown and the darker left half below meet at the middle of the widest line. Both are
        // partly transparent, so the body's gradient still shows through.
        strip.Fill(Path().AddPolygon({tl, t1, t2, tr, {w / 2, top + h * 0.42}}),
                   gem.Lighter(0.55f).Faded(0.8f));
        strip.Fill(Path().AddPolygon({l, {w / 2, top + h * 0.42}, b}),
                   gem.Darker(0.15f).Faded(0.7f));
        strip.Stroke({l, r}, 0.8, gem.Darker(0.45f).Faded(0.7f));
        // A sparkle running over the facets.
        const double phase = static_cast<double>(f) / e.frames;
        // Slides from the upper left towards the lower right as phase grows. It stops short of the
        // far end, because phase never reaches 1.
        const Vec2 spark{w * (0.25 + 0.5 * phase), top + h * (0.3 + 0.25 * phase)};
        Path star;
        // The added 0.3 gives the star some size at phase 0, about 0.065 of the width. It is
        // largest near phase 0.4, at 0.22.
        star.AddStar(spark, 4, w * 0.22 * std::sin(kPi * phase + 0.3), w * 0.05, 0);
        strip.Fill(star, H(0xFFFFFF, 0.95f));
        (void)c;
    }
    return strip;
}

} // namespace DataGen
