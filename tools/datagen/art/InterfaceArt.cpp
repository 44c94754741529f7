/*
 * Draws the pictures of the menus, dialogs, sliders, score panels and cursors, one method for each
 * kind. A method takes a list entry, makes a picture of the entry's width and height, and in most
 * cases lets e.a choose the variant. States of a control stand side by side in equal cells, while
 * cursor frames are stacked downward. The helpers supply wood, parchment, glossy plates, lettering
 * and badges. Shapes are mostly layered the same way, shadow, grown ink, fill and then highlights,
 * so moving a paint call changes what shows.
 */
#include "tools/datagen/art/InterfaceArt.h"

#include "tools/datagen/DataNames.h"
#include "tools/datagen/TextTable.h"
#include "tools/datagen/art/BirdArt.h"
#include "tools/datagen/art/BirdColors.h"
#include "tools/datagen/art/CursorArt.h"
#include "tools/datagen/art/IconArt.h"
#include "tools/datagen/art/Noise.h"
#include "tools/datagen/art/Path.h"
#include "tools/datagen/art/TextArt.h"

#include <algorithm>
#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
constexpr const char* kSerifBold = "DejaVuSerif-Bold.ttf";
const Rgba kInk = Rgba::Hex(0x2A1A0E);

Rgba H(uint32_t rgb, float alpha = 1.0f)
{
    return Rgba::Hex(rgb, alpha);
}

// Wood: warm planks with a grain that runs along x.
Paint WoodPaint(const Rgba& base, uint32_t seed)
{
    // Dividing x by 60 and y by 3.5 stretches the noise about 17 times along x, which is what
    // makes it read as grain. The clamp keeps the blend weight between 0 and 1. The lambda holds
    // copies of its inputs because the paint is used after this function has returned.
    return Paint::Function(
        [base, seed](double x, double y)
        {
            const double grain = Noise::Fractal(x / 60.0, y / 3.5, 3, seed);
            const double knots = Noise::Value(x / 23.0, y / 11.0, seed + 7);
            const double t = 0.5 + 0.35 * grain + 0.15 * knots;
            return base.Lighter(0.12f).Mix(base.Darker(0.3f),
                                           static_cast<float>(std::clamp(t, 0.0, 1.0)));
        });
}

// Parchment: cream, mottled, darker toward its edges.
Paint ParchmentPaint(double w, double h, uint32_t seed, double x0 = 0, double y0 = 0)
{
    // x and y arrive in picture coordinates, so x0 and y0 have to name the sheet's own corner or
    // the darkening would follow the wrong edges. The border tone fades out over 40 pixels: its
    // weight is 0.6 at the edge, 0.15 at 20 pixels in (0.5 squared times 0.6) and 0 from 40 on. A
    // sheet less than 80 across is therefore tinted right to its middle.
    return Paint::Function(
        [=](double x, double y)
        {
            const double n = Noise::Fractal(x / 40.0, y / 40.0, 4, seed);
            const double dx = std::min(x - x0, x0 + w - x) / 40.0,
                         dy = std::min(y - y0, y0 + h - y) / 40.0;
            const double edge = 1 - std::clamp(std::min(dx, dy), 0.0, 1.0);
            const Rgba c = H(0xFBF0D2).Mix(H(0xE8D3A6), static_cast<float>(0.5 + 0.5 * n));
            return c.Mix(H(0xC8A878), static_cast<float>(edge * edge * 0.6));
        });
}

// A glossy rounded plate: normal, lit for the pointer over it, pressed.
void Plate(Picture& p, double x, double y, double w, double h, double r, const Rgba& color,
           int32_t state)
{
    // State 0 is normal, 1 is lit and 2 is pressed. Pressing lowers the top by 1.5 and the bottom
    // by 3: at y 0 and a height of 40 the plate runs from 3 to 40 instead of 1.5 to 37.
    const double dy = state == 2 ? 1.5 : 0;
    const Rgba base = state == 1 ? color.Lighter(0.22f) : state == 2 ? color.Darker(0.15f) : color;
    Path shape;
    shape.AddRoundRect(x + 1.5, y + 1.5 + dy, w - 3, h - 3 - (state == 2 ? 0 : 1.5), r);
    const Mask m = Mask::Fill(shape, {}, p.Width(), p.Height());
    // A pressed plate casts no shadow, which makes it look pushed down to the surface.
    if (state != 2)
        p.Paint(m.Shifted(0, 2).Blurred(1.0), H(0x000000, 0.35f));
    // The glow reaches 2.5 beyond the plate and the ink painted next covers the inner 1.3, so it
    // shows as a halo around the outline.
    if (state == 1)
        p.Paint(m.Grown(2.5).Blurred(1.5), H(0xFFF4C0, 0.75f));
    p.Paint(m.Grown(1.3), kInk);
    p.Paint(m, Paint::Linear({0, y + dy}, {0, y + h + dy},
                             {{0, base.Lighter(0.3f)}, {0.5, base}, {1, base.Darker(0.3f)}}));
    // A gloss over the upper half, a rim of light below.
    Path gloss;
    gloss.AddRoundRect(x + 4, y + 3.5 + dy, w - 8, (h - 6) * 0.45, std::max(1.0, r - 3));
    // The intersection stops the gloss from spilling past the plate's rounded corners, and the
    // lower bound of 1 on its radius covers plates with small corners.
    p.Paint(Mask::Fill(gloss, {}, p.Width(), p.Height()).Intersect(m),
            Paint::Linear({0, y + dy}, {0, y + dy + h * 0.5},
                          H(0xFFFFFF, state == 2 ? 0.2f : 0.45f), H(0xFFFFFF, 0.05f)));
    // The rim light stops short of the rounded corners and stays 2.5 above the plate's bottom edge
    // in every state.
    p.Stroke({{x + r, y + h - 4 + dy - (state == 2 ? 0 : 1.5)},
              {x + w - r, y + h - 4 + dy - (state == 2 ? 0 : 1.5)}},
             1.0, base.Lighter(0.35f).Faded(0.6f));
}

// Lettering with an outline, a drop shadow and a fill.
void Lettering(Picture& p, const char* face, int32_t pixels, const std::string& text, Vec2 origin,
               const Paint& fill, double outline, const Rgba& outlineColor, double shadow)
{
    const Mask letters = TextArt::Line(face, pixels, text, origin, p.Width(), p.Height());
    // The shadow is cast by the outlined shape, not by the bare letters, so that it is not hidden
    // beneath the outline.
    const Mask edge = outline > 0 ? letters.Grown(outline) : letters;
    if (shadow > 0)
    {
        // The shift is in whole pixels: a shadow of 2.6 moves by 3, and one below 0.5 does not
        // move and leaves just its blur around the edge.
        const int32_t d = static_cast<int32_t>(std::lround(shadow));
        p.Paint(edge.Shifted(d, d).Blurred(shadow * 0.6), H(0x000000, 0.4f));
    }
    if (outline > 0)
        p.Paint(edge, outlineColor);
    p.Paint(letters, fill);
}

// Centred lettering: the origin is the middle of the line's width.
void CentredLettering(Picture& p, const char* face, int32_t pixels, const std::string& text,
                      Vec2 centre, const Paint& fill, double outline, const Rgba& outlineColor,
                      double shadow)
{
    const int32_t width = TextArt::Width(face, pixels, text);
    Lettering(p, face, pixels, text, {centre.x - width / 2.0, centre.y}, fill, outline,
              outlineColor, shadow);
}

// The game's name in big warm letters with a bird perched on it.
void Title(Picture& p, double cx, double baseline, double width, int32_t most)
{
    const std::string name = kProductName;
    // The size is fitted first, up to most, and the line is then measured at that size. All later
    // offsets use the measured width and the fitted size, so the shine and the birds follow the
    // letters when the name shrinks.
    const int32_t pixels = TextArt::Fit(kBold, most, name, static_cast<int32_t>(width));
    const int32_t textWidth = TextArt::Width(kBold, pixels, name);
    const double x0 = cx - textWidth / 2.0;
    const Paint fill = Paint::Linear({0, baseline - pixels * 0.75}, {0, baseline},
                                     {{0, H(0xFFF4A0)}, {0.45, H(0xFFC43A)}, {1, H(0xF07A18)}});
    Lettering(p, kBold, pixels, name, {x0, baseline}, fill, pixels * 0.07, H(0x4A2006),
              pixels * 0.06);
    // A shine across the top of the letters.
    const Mask letters = TextArt::Line(kBold, pixels, name, {x0, baseline}, p.Width(), p.Height());
    // The strip runs from 0.78 to 0.56 of the size above the baseline; intersecting it with the
    // letters keeps the shine off the gaps between them.
    p.Paint(letters.Intersect(
                Mask::Fill(Path().AddRect(x0, baseline - pixels * 0.78, textWidth, pixels * 0.22),
                           {}, p.Width(), p.Height())),
            H(0xFFFFFF, 0.35f));
    // A red bird on the first letter, a blue one at the end.
    const double s = pixels / 64.0;
    // Letters of 64 pixels give the birds scale 1 before their own factors of 0.9 and 0.75.
    BirdArt::Pose pose;
    pose.eyes = BirdArt::Eyes::kHappy;
    pose.blush = true;
    // Kept inside the picture: their crests reach 22 pixels above them at scale 1.
    const double topRoom = 23 * 0.9 * s;
    // The larger y wins, so a title close to the top edge pushes its birds down instead of cutting
    // off their crests. At 64 pixels topRoom is 20.7. It is worked out for the bigger bird and so
    // is enough for the smaller one as well.
    BirdArt::Draw(p, 1, {x0 + pixels * 0.2, std::max(topRoom, baseline - pixels * 0.73 - 14 * s)},
                  0.9 * s, pose);
    // The same pose is reused: the second bird keeps the blush and changes its eyes, look and
    // wing.
    pose.eyes = BirdArt::Eyes::kOpen;
    pose.lookX = -0.6;
    pose.wing = 1.2;
    BirdArt::Draw(
        p, 4,
        {x0 + textWidth - pixels * 0.12, std::max(topRoom, baseline - pixels * 0.52 - 14 * s)},
        0.75 * s, pose);
}

// A feather in a disc: the studio's emblem.
void FeatherBadge(Picture& p, Vec2 c, double r)
{
    const Mask disc = Mask::Fill(Path().AddCircle(c, r), {}, p.Width(), p.Height());
    p.Paint(disc.Grown(2), kInk);
    p.Paint(disc, Paint::Radial(c - Vec2{r * 0.3, r * 0.35}, r * 1.4, H(0x5AC8C8), H(0x1A6A7A)));
    // The feather is laid out along x and its points are transformed one by one, so the outline,
    // the gradient and the quill all turn by the same 0.8 radians.
    const Affine t = Affine::Rotate(-0.8).Then(Affine::Translate(c.x, c.y));
    Path feather;
    feather.MoveTo(t.Apply({-r * 0.7, 0}))
        .CubicTo(t.Apply({-r * 0.3, -r * 0.42}), t.Apply({r * 0.4, -r * 0.35}),
                 t.Apply({r * 0.72, 0}))
        .CubicTo(t.Apply({r * 0.4, r * 0.28}), t.Apply({-r * 0.3, r * 0.3}), t.Apply({-r * 0.7, 0}))
        .Close();
    p.Fill(feather,
           Paint::Linear(t.Apply({0, -r * 0.3}), t.Apply({0, r * 0.3}), H(0xFFFFFF), H(0xD8E8F0)));
    // The quill starts at -0.85 r, beyond the vane's end at -0.7 r, so a bare stem sticks out. Its
    // width is held at 1 pixel or more for small badges.
    p.Stroke({t.Apply({-r * 0.85, 0}), t.Apply({r * 0.6, 0})}, std::max(1.0, r * 0.06),
             H(0x1A6A7A));
}

// A sail on a little boat: the framework's emblem.
void SailBadge(Picture& p, Vec2 c, double r)
{
    const Mask disc = Mask::Fill(Path().AddCircle(c, r), {}, p.Width(), p.Height());
    p.Paint(disc.Grown(2), kInk);
    p.Paint(disc, Paint::Radial(c - Vec2{r * 0.3, r * 0.35}, r * 1.4, H(0x7AB0F0), H(0x2A4A9A)));
    // The sails leave 0.1 r between them for the mast line and end 0.08 r above the hull, so the
    // disc shows through as thin gaps.
    p.Fill(Path().AddPolygon({c + Vec2{-r * 0.05, -r * 0.7}, c + Vec2{-r * 0.05, r * 0.25},
                              c + Vec2{-r * 0.6, r * 0.25}}),
           H(0xFFFFFF));
    p.Fill(Path().AddPolygon({c + Vec2{r * 0.05, -r * 0.55}, c + Vec2{r * 0.55, r * 0.25},
                              c + Vec2{r * 0.05, r * 0.25}}),
           H(0xF2E6C8));
    p.Fill(Path().AddPolygon({c + Vec2{-r * 0.7, r * 0.33}, c + Vec2{r * 0.7, r * 0.33},
                              c + Vec2{r * 0.45, r * 0.58}, c + Vec2{-r * 0.45, r * 0.58}}),
           H(0x8A5A30));
}

} // namespace

Picture InterfaceArt::Sign(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    switch (e.a)
    {
        case 0:
            // Height alone separates the two title pictures: above 120 there is room for the
            // branch and its birds, otherwise the name is drawn by itself, lower down and at 72
            // pixels or less.
            if (h > 120)
            {
                // The game's logo screen: the name over a branch of birds.
                Title(p, w / 2, h * 0.52, w * 0.9, 110);
                std::vector<Vec2> branch;
                for (int32_t k = 0; k <= 12; ++k)
                    branch.push_back(
                        {w * 0.12 + w * 0.76 * k / 12, h * 0.8 + 4 * std::sin(k * 0.6)});
                // The narrower light stroke over the dark one leaves 1.5 pixels of bark on either
                // side.
                p.Stroke(branch, 7, H(0x5A3A1E));
                p.Stroke(branch, 4, H(0x8A5E34));
                for (int32_t k = 0; k < 5; ++k)
                {
                    BirdArt::Pose pose;
                    pose.eyes = k % 2 ? BirdArt::Eyes::kHappy : BirdArt::Eyes::kOpen;
                    pose.legs = 0.7;
                    pose.lookX = k < 2 ? 0.6 : -0.4;
                    // Steps of 3 modulo 8 give the kinds 2, 5, 0, 3 and 6, so no two of the five
                    // birds are alike.
                    BirdArt::Draw(p, (k * 3 + 2) % 8,
                                  {w * (0.22 + 0.14 * k), h * 0.8 - 19 + 4 * std::sin(k * 2.4)},
                                  0.85, pose);
                }
            }
            else
                Title(p, w / 2, h * 0.86, w * 0.84, 72);
            break;
        case 1:
        case 3:
        {
            // The studio's mark: the feather badge and the name.
            const double r = h * 0.32;
            // The disc spans x 10 to 2 r + 10 and the text starts 12 after it. At a height of 100,
            // r is 32, the badge ends at 74 and the name begins at 86; the fit leaves 6 free at
            // the right.
            FeatherBadge(p, {r + 10, h / 2}, r);
            const double left = 2 * r + 22;
            const int32_t big = TextArt::Fit(kBold, static_cast<int32_t>(h * 0.26), kProductName,
                                             static_cast<int32_t>(w - left - 6));
            Lettering(p, kBold, big, kProductName, {left, h * 0.5},
                      Paint::Linear({0, h * 0.3}, {0, h * 0.5}, H(0xFFFFFF), H(0xDCE8F0)),
                      big * 0.08, H(0x1A3A4A), big * 0.05);
            Lettering(p, kBold, big * 2 / 3, "Studio", {left + 2, h * 0.5 + big * 0.95},
                      H(0x8AD8E0), big * 0.06, H(0x1A3A4A), 0);
            break;
        }
        case 2:
        case 4:
        {
            // The framework's mark: the sail badge and its name.
            const double r = h * 0.32;
            SailBadge(p, {r + 10, h / 2}, r);
            const double left = 2 * r + 22;
            const int32_t big = TextArt::Fit(kSerifBold, static_cast<int32_t>(h * 0.34), "Vela",
                                             static_cast<int32_t>(w - left - 6));
            const std::string small = e.a == 2 ? "made with" : "framework";
            // The small line is a third of the big one but not below 8 pixels: a big size of 18
            // gives 8, not 6.
            const int32_t smallSize = std::max(8, big / 3);
            if (e.a == 2)
                Lettering(p, kBold, smallSize, small, {left + 2, h * 0.5 - big * 0.75}, H(0xD8E4F8),
                          1.2, H(0x1A2A5A), 0);
            // The name sits at the same height in both variants. Variant 2 puts its small line
            // above the name and variant 4 puts its own below, each spaced by the fitted sizes.
            Lettering(p, kSerifBold, big, "Vela", {left, h * 0.5 + big * 0.3},
                      Paint::Linear({0, h * 0.2}, {0, h * 0.6}, H(0xFFFFFF), H(0xB8D0F8)),
                      big * 0.07, H(0x1A2A5A), big * 0.05);
            if (e.a == 4)
                Lettering(p, kBold, smallSize, small,
                          {left + 2, h * 0.5 + big * 0.3 + smallSize * 1.3}, H(0xD8E4F8), 1.2,
                          H(0x1A2A5A), 0);
            break;
        }
        default:
        {
            // A small line of text, centred.
            const std::string text = std::string(kProductName) + " " + kProductVersion;
            const int32_t size = TextArt::Fit(kBold, static_cast<int32_t>(h * 0.75), text,
                                              static_cast<int32_t>(w - 4));
            CentredLettering(p, kBold, size, text, {w / 2, h * 0.78}, H(0xFFFFFF, 0.9f), 1.0,
                             H(0x000000, 0.55f), 0);
            break;
        }
    }
    return p;
}

Picture InterfaceArt::Board(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    switch (e.a)
    {
        case 0:
        {
            // The menu board: parchment in a wooden frame, a beam along the
            // top for the birds to perch on.
            // The titles are written just below its top, on the parchment.
            Path frame;
            frame.AddRoundRect(2, 6, w - 4, h - 8, 18);
            // The frame is layered from the back: shadow, ink, wood, and then the sheet set into
            // it. The beam is painted after both, as it overlaps the top of the frame.
            const Mask outer = Mask::Fill(frame, {}, e.width, e.height);
            p.Paint(outer.Shifted(3, 4).Blurred(3), H(0x000000, 0.35f));
            p.Paint(outer.Grown(1.5), kInk);
            p.Paint(outer, WoodPaint(H(0xA0683A), 11));
            // The sheet's rectangle comes from ImageLists, not from numbers here, so whatever else
            // is laid out with the same box stays on the parchment.
            const ImageLists::Box face = ImageLists::kBoardParchment;
            Path inner;
            inner.AddRoundRect(face.x, face.y, face.width, face.height, 10);
            const Mask sheet = Mask::Fill(inner, {}, e.width, e.height);
            p.Paint(sheet.Grown(2.5), H(0x5A3A1E));
            // The corner is passed along so that the darker margin follows the sheet and not the
            // picture's edge.
            p.Paint(sheet, ParchmentPaint(face.width, face.height, 12, face.x, face.y));
            // Taking away a copy moved down by 3 leaves a strip along the top edge; blurred, it
            // reads as the frame's shadow on the sheet. Other recessed fields here use the same
            // trick.
            p.Paint(sheet.Subtract(sheet.Shifted(0, 3)).Blurred(1), H(0x5A3A1E, 0.3f));
            Path beam;
            beam.AddRoundRect(0, 0, w, 11, 5);
            const Mask top = Mask::Fill(beam, {}, e.width, e.height);
            p.Paint(top.Grown(1.5), kInk);
            p.Paint(top, WoodPaint(H(0x7A4A26), 13));
            p.Paint(top, Paint::Linear({0, 0}, {0, 11}, H(0xFFFFFF, 0.25f), H(0x000000, 0.25f)));
            // The upper nails sit at y 18 to clear the beam, which ends at 11.
            for (double x : {7.0, w - 7})
                for (double y : {18.0, h - 9})
                    p.Fill(Path().AddCircle({x, y}, 3),
                           Paint::Radial({x - 1, y - 1}, 4, H(0xF0E0B0), H(0x8A7040)));
            break;
        }
        case 1:
        {
            // A sign board hung from its wire by two ropes.
            for (double x : {22.0, w - 22})
                p.Stroke({{x, 0}, {x, 18}}, 3, H(0x8A6A40));
            // The ropes come down to y 18 but the plank, painted over them, starts at 12 and hides
            // their ends. The nails are added last at that same y 18, as if they held the ropes.
            Path plank;
            plank.AddRoundRect(2, 12, w - 4, h - 14, 12);
            const Mask m = Mask::Fill(plank, {}, e.width, e.height);
            p.Paint(m.Shifted(2, 3).Blurred(2), H(0x000000, 0.35f));
            p.Paint(m.Grown(1.5), kInk);
            p.Paint(m, WoodPaint(H(0xB07840), 21));
            p.Paint(m, Paint::Linear({0, 12}, {0, h}, H(0xFFFFFF, 0.18f), H(0x000000, 0.2f)));
            for (double x : {22.0, w - 22})
                p.Fill(Path().AddCircle({x, 18}, 3.5),
                       Paint::Radial({x - 1, 17}, 4, H(0xF0E0B0), H(0x7A6030)));
            // A carved nest with three eggs below the start button, which
            // covers the middle of the board with the mode's name above it.
            const Vec2 nest{w / 2, h - 22};
            // The nest is painted as hollow, eggs and rim in that order, so the rim crosses the
            // lower part of the eggs and they appear to lie inside.
            p.Fill(Path().AddEllipse(nest + Vec2{0, 5}, 27, 9),
                   Paint::Linear(nest, nest + Vec2{0, 14}, H(0x6A4424), H(0x3A2412)));
            for (int32_t k = 0; k < 3; ++k)
            {
                // The eggs stand 12 apart with the middle one 2 higher, and k * 2 + 2 tints them
                // with the bird colours 2, 4 and 6.
                const Vec2 egg = nest + Vec2{(k - 1) * 12.0, k == 1 ? -4.0 : -2.0};
                const Mask shell = Mask::Fill(Path().AddEllipse(egg, 6, 8), {}, e.width, e.height);
                p.Paint(shell.Grown(1), kInk);
                p.Paint(shell, Paint::Radial(egg + Vec2{-2, -3}, 10, H(0xFFFFFF),
                                             BirdColors::Body(k * 2 + 2).Lighter(0.55f)));
            }
            std::vector<Vec2> rim;
            for (int32_t k = 0; k <= 10; ++k)
                rim.push_back(nest + Vec2{-25.0 + 5 * k, 5 + 1.5 * std::sin(k * 1.9)});
            p.Stroke(rim, 3.5, H(0x8A5E34));
            break;
        }
        case 2:
        {
            // A dialog drawn in nine parts: its corners stay, its edges and
            // middle stretch, so the edges are even along their length. A
            // wooden rail runs along the top, within the top third.
            const double rail = ImageLists::kDialogRailBottom;
            Path sheet;
            // The size is reduced by a fixed 6, so the margins on the left and right match only
            // while kDialogRailTop is 3. A change to that constant needs one here too.
            sheet.AddRoundRect(ImageLists::kDialogRailTop, ImageLists::kDialogRailTop, w - 6, h - 6,
                               26);
            const Mask m = Mask::Fill(sheet, {}, e.width, e.height);
            p.Paint(m.Grown(2), kInk);
            // Shaded down the rail only: the edges tile and stretch evenly.
            p.Paint(m, Paint::Linear({0, ImageLists::kDialogRailTop}, {0, rail}, H(0xB27A44),
                                     H(0x8E5C32)));
            Path inner;
            // The paper starts where the rail ends and keeps 11 pixels of frame on the other three
            // sides.
            inner.AddRoundRect(11, rail, w - 22, h - rail - 11, 14);
            const Mask in = Mask::Fill(inner, {}, e.width, e.height);
            p.Paint(in.Grown(1.5), H(0x5A3A1E));
            // One flat colour, unlike the menu board's mottled parchment, as a pattern would show
            // when the middle part is stretched.
            p.Paint(in, H(0xF8ECCC));
            p.Paint(in.Subtract(in.Shifted(0, 3)).Blurred(1), H(0x5A3A1E, 0.35f));
            for (double x : {13.0, w - 13})
                p.Fill(Path().AddCircle({x, h - 13}, 3),
                       Paint::Radial({x - 1, h - 14}, 4, H(0xF8E8B8), H(0x8A7040)));
            break;
        }
        case 3:
        {
            Path field;
            field.AddRoundRect(1.5, 1.5, w - 3, h - 3, 7);
            const Mask m = Mask::Fill(field, {}, e.width, e.height);
            // A dark inset slot: the name is typed in the light general font.
            p.Paint(m.Grown(1.2), H(0xE8D4A8));
            p.Paint(m, Paint::Linear({0, 0}, {0, h}, H(0x2A1A0E), H(0x4A3220)));
            // Shifting by both 1 and 2 puts the inner shadow along the left and the top, as though
            // the light came from the upper left.
            p.Paint(m.Subtract(m.Shifted(1, 2)).Blurred(0.8), H(0x000000, 0.6f));
            break;
        }
        default:
        {
            // The players' list: a dark panel, and 14 below it a plate, 34
            // high, for the text button written there.
            constexpr double kPlate = 34;
            // For a picture 300 high the panel's space ends at 252 and the plate covers 266 to
            // 300.
            const double list = h - kPlate - 14;
            Path panel;
            panel.AddRoundRect(1, 1, w - 2, list - 2, 14);
            const Mask m = Mask::Fill(panel, {}, e.width, e.height);
            p.Paint(m.Grown(1.5), H(0x3A2410, 0.8f));
            p.Paint(m, Paint::Linear({0, 0}, {0, list}, H(0x4A3018, 0.72f), H(0x2A1A0C, 0.8f)));
            // The plate is 230 wide, so 115 to the left of the middle centres it. It is drawn in
            // the normal state alone.
            Plate(p, w / 2 - 115, h - kPlate, 230, kPlate, 14, H(0x4AA85A), 0);
            break;
        }
    }
    return p;
}

Picture InterfaceArt::Button(const ListEntry& e)
{
    Picture p(e.width, e.height);
    // Dividing by 3.0 keeps fractions, so the three cells fill the width even when it is not a
    // multiple of 3.
    const double cell = e.width / 3.0, h = e.height;
    // Values other than 2, 3 and 4 share the last colour.
    const Rgba color = e.a == 3   ? H(0xE8882E)
                       : e.a == 4 ? H(0x4AA85A)
                       : e.a == 2 ? H(0x3A8AC8)
                                  : H(0x2E9AA0);
    for (int32_t i = 0; i < 3; ++i)
    {
        // The loop index doubles as Plate's state, which fixes the order of the cells: normal,
        // lit, pressed. The corner radius is capped at 16: a height of 30 gives 13.6, while 44
        // would give 20 and gets 16.
        Plate(p, i * cell, 0, cell, h, std::min(h / 2.2, 16.0), color, i);
        if (e.a == 4)
        {
            // A person and a turning arrow: another player.
            const Vec2 c{i * cell + cell / 2, h / 2 + (i == 2 ? 1.5 : 0)};
            // The symbol's centre moves down by 1.5 in the pressed cell, the same distance Plate
            // moves its top, so the figure travels with the button.
            p.Fill(Path().AddCircle(c + Vec2{-4, -4}, 4.2), H(0xFFFFFF));
            p.Fill(Path().AddEllipse(c + Vec2{-4, 7}, 7.5, 5.5), H(0xFFFFFF));
            std::vector<Vec2> arc;
            // Eleven points run from -162 to 72 degrees, leaving the ring open. The arrowhead is
            // built on the last of them, so it follows any change to the arc.
            for (int32_t k = 0; k <= 10; ++k)
                arc.push_back(c + Vec2{8, -1} + Polar(6.5, -kPi * 0.9 + kPi * 1.3 * k / 10));
            p.Stroke(arc, 2, H(0xFFFFFF));
            p.Fill(Path().AddPolygon({arc.back() + Vec2{-3.5, -2}, arc.back() + Vec2{3, -2.5},
                                      arc.back() + Vec2{-0.5, 3.5}}),
                   H(0xFFFFFF));
        }
    }
    return p;
}

Picture InterfaceArt::ModeButton(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double cell = e.width / 3.0, h = e.height;
    // The button's face in the middle of the cell, where its label is
    // written; the mode's name, in the players' word for it, on a plaque
    // above.
    constexpr double kFace = 44;
    // The plaque gets what is left above the face: at a height of 100 the face starts at 28 and
    // the plaque is 20 high. The picture has to be taller than 60 for the plaque to have any
    // height.
    const double faceTop = (h - kFace) / 2;
    static const char* const kModeKeys[3] = {"adventure", "arcade", "actions"};
    // The clamp keeps the index within the three keys whatever e.a holds, and a key that the table
    // lacks leaves the plaque without a name.
    const GameText* name = TextTable::Find(kModeKeys[std::clamp(e.a, 0, 2)]);
    const std::string title = name ? name->text : "";
    // The size is fitted once, before the loop, so that the name does not change size between the
    // states.
    const int32_t size = TextArt::Fit(kBold, 18, title, static_cast<int32_t>(cell - 22));
    for (int32_t i = 0; i < 3; ++i)
    {
        const double x0 = i * cell;
        Path plaque;
        plaque.AddRoundRect(x0 + 5, 3, cell - 10, faceTop - 8, 7);
        const Mask m = Mask::Fill(plaque, {}, e.width, e.height);
        p.Paint(m.Shifted(1, 2).Blurred(1.2), H(0x000000, 0.35f));
        p.Paint(m.Grown(1.3), kInk);
        // Adding e.a to the seed gives each mode its own mottling, while the three cells of one
        // button share a seed.
        p.Paint(m, ParchmentPaint(cell - 10, faceTop - 8, 41 + e.a, x0 + 5, 3));
        // The plaque is cut out of its own grown shape, so the glow lies mainly around the
        // parchment and leaves its middle, where the name goes, untinted.
        if (i == 1)
            p.Paint(m.Grown(2).Subtract(m).Blurred(1.2), H(0xFFF4C0, 0.8f));
        // The y given is a baseline, not a middle, so 0.36 of the size is added to centre the
        // capitals: 6.5 pixels for a size of 18.
        CentredLettering(p, kBold, size, title,
                         {x0 + cell / 2, 3 + (faceTop - 8) / 2 + size * 0.36}, H(0x3A2818), 0, {},
                         0);

        // The plaque stays where it is in all three states; only the face and the pictogram on it
        // sink when pressed.
        Plate(p, x0, faceTop, cell, kFace, kFace / 2.4, H(0x4CAA3E), i);
        // The mode's pictogram at the left end: birds along a path, a
        // cluster of rows, or birds in a hurry.
        const Vec2 o{x0 + 24, faceTop + kFace / 2 + (i == 2 ? 1.5 : 0)};
        static const int32_t kColors[5] = {1, 2, 4, 6, 3};
        for (int32_t k = 0; k < 5; ++k)
        {
            // The five birds are placed by mode. Mode 0 strings them along a sine wave, 6 apart.
            // Mode 1 sets three at x -10, -1 and 8 with two below at -5.5 and 3.5, half a step
            // over, so the rows interlock. Any other value lines them up 7 apart, each with a dash
            // trailing on its left.
            Vec2 b = o;
            if (e.a == 0)
                b = o + Vec2{-12.0 + k * 6, 6 * std::sin(k * 1.2)};
            else if (e.a == 1)
                b = o + Vec2{-10.0 + (k % 3) * 9 + (k / 3) * 4.5, -5.0 + (k / 3) * 9};
            else
            {
                b = o + Vec2{-14.0 + k * 7, 0};
                p.Stroke({b - Vec2{9, 0}, b - Vec2{4, 0}}, 1.6, H(0xFFFFFF, 0.75f));
            }
            const Mask disc = Mask::Fill(Path().AddCircle(b, 4.2), {}, e.width, e.height);
            p.Paint(disc.Grown(0.9), kInk);
            p.Paint(disc,
                    Paint::Radial(b - Vec2{1.3, 1.5}, 5, BirdColors::Body(kColors[k]).Lighter(0.4f),
                                  BirdColors::Body(kColors[k])));
        }
    }
    return p;
}

Picture InterfaceArt::Toggle(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double cell = e.width / 2.0, h = e.height;
    for (int32_t i = 0; i < 2; ++i)
    {
        const double x = i * cell;
        Path box;
        box.AddRoundRect(x + 5, 5, cell - 10, h - 10, 5);
        const Mask m = Mask::Fill(box, {}, e.width, e.height);
        p.Paint(m.Grown(1.3), kInk);
        p.Paint(m, Paint::Linear({0, 5}, {0, h - 5}, H(0xFFFDF2), H(0xE8D8B0)));
        p.Paint(m.Subtract(m.Shifted(1, 2)).Blurred(0.6), H(0x000000, 0.25f));
        // Options tick the left cell, the help screen the right one.
        if ((i == 0) == (e.a == 0))
        {
            // The left cell is ticked when e.a is 0 and the right one for any other value, so
            // exactly one of the two cells has a tick. Its long arm is drawn past the box's upper
            // edge on purpose of the shape, ending at 0.14 of the height.
            std::vector<Vec2> tick = {{x + cell * 0.24, h * 0.5},
                                      {x + cell * 0.44, h * 0.72},
                                      {x + cell * 0.84, h * 0.14}};
            // The dark stroke is 2 wider than the green one, which leaves a 1 pixel outline around
            // the tick.
            p.Stroke(tick, 5.5, kInk);
            p.Stroke(tick, 3.5, H(0x3AAA3A));
        }
    }
    return p;
}

Picture InterfaceArt::SliderTrack(const ListEntry& e)
{
    // Three cells: the left end, a middle that repeats, the right end.
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height, cell = w / 3;
    Path groove;
    // Each rounded bar is two cells long and starts or ends 1.5 from the picture's edge. With
    // cells of 20 they cover 1.5 to 41.5 and 18.5 to 58.5, so the round inner ends fall within the
    // other bar and the groove has straight sides throughout the middle cell, as repeating it
    // requires.
    groove.AddRoundRect(1.5, h / 2 - 4, cell * 2, 8, 4);
    groove.AddRect(cell, h / 2 - 4, cell, 8);
    groove.AddRoundRect(cell - 1.5, h / 2 - 4, cell * 2, 8, 4);
    const Mask m = Mask::Fill(groove, {}, e.width, e.height);
    p.Paint(m.Grown(1.2), kInk);
    p.Paint(m, Paint::Linear({0, h / 2 - 4}, {0, h / 2 + 4}, H(0x4A2E18), H(0x9A6A3E)));
    // The highlight runs across all three cells at one height, so the repeated middle joins the
    // ends without a step.
    p.Stroke({{4, h / 2 + 2.5}, {w - 4, h / 2 + 2.5}}, 1, H(0xFFE8B0, 0.5f));
    return p;
}

Picture InterfaceArt::SliderKnob(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    Path knob;
    knob.AddRoundRect(2, 1.5, w - 4, h - 3, w / 3);
    const Mask m = Mask::Fill(knob, {}, e.width, e.height);
    p.Paint(m.Shifted(1, 1).Blurred(0.8), H(0x000000, 0.35f));
    p.Paint(m.Grown(1.2), kInk);
    // The shading runs across the knob, not down it, which makes it look like an upright cylinder;
    // the three grip lines follow, 4 pixels apart.
    p.Paint(m, Paint::Linear({2, 0}, {w - 2, 0}, H(0xFFE07A), H(0xD8901E)));
    for (double y : {h / 2 - 4, h / 2, h / 2 + 4})
        p.Stroke({{w * 0.32, y}, {w * 0.68, y}}, 1, H(0x8A5A10, 0.7f));
    return p;
}

Picture InterfaceArt::Arrow(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double cell = e.width / 2.0, h = e.height;
    for (int32_t i = 0; i < 2; ++i)
    {
        // There are two cells here, normal and lit, so Plate's pressed state is not used.
        Plate(p, i * cell, 0, cell, h, 8, H(0x2E9AA0), i);
        const Vec2 c{i * cell + cell / 2, h / 2};
        const double dir = e.a == 0 ? -1 : 1;
        Path arrow;
        // y grows downward, so a dir of -1 puts the tip 8 above the centre and the base 5 below
        // it, an arrow pointing up. Any e.a other than 0 mirrors it to point down.
        arrow.AddPolygon({c + Vec2{0, dir * 8}, c + Vec2{-9, -dir * 5}, c + Vec2{9, -dir * 5}});
        const Mask m = Mask::Fill(arrow, {}, e.width, e.height);
        p.Paint(m.Grown(1), kInk);
        p.Paint(m, H(0xFFFFFF));
    }
    return p;
}

Picture InterfaceArt::LineBar(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    Path bar;
    bar.AddRoundRect(1, 1, w - 2, h - 2, h / 2 - 1);
    // Variant 0 is an almost solid gold bar. The others are white at 0.14 opacity, a faint tint
    // that lets the background and its text show through.
    if (e.a == 0)
        p.Fill(bar, Paint::Linear({0, 0}, {0, h}, H(0xFFD860, 0.95f), H(0xE89A20, 0.95f)));
    else
        p.Fill(bar, H(0xFFFFFF, 0.14f));
    return p;
}

Picture InterfaceArt::HudPanel(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    // A wooden shelf hanging from the top edge, rounded below.
    Path panel;
    // The upper corners stay square because the panel meets the edge there. The bottom stops 2
    // short of the picture's height, which leaves room for the ink grown by 1.5.
    panel.MoveTo({0, 0})
        .LineTo({w, 0})
        .LineTo({w, h - 12})
        .QuadTo({w, h - 2}, {w - 10, h - 2})
        .LineTo({10, h - 2})
        .QuadTo({0, h - 2}, {0, h - 12})
        .Close();
    const Mask m = Mask::Fill(panel, {}, e.width, e.height);
    p.Paint(m.Grown(1.5), kInk);
    p.Paint(m, WoodPaint(H(0x8E5A30), 31 + e.a));
    // A light inset face: the level title, the score, the lives and the coins
    // are written on it in black, their baselines at y 20.
    Path face;
    face.AddRoundRect(6, 3, w - 12, h - 8, 8);
    const Mask inner = Mask::Fill(face, {}, e.width, e.height);
    p.Paint(inner.Grown(1.2), H(0x4A2E16));
    p.Paint(inner, Paint::Linear({0, 3}, {0, h - 5}, H(0xF6EACA), H(0xE2CC98)));
    p.Paint(inner.Subtract(inner.Shifted(0, 2)).Blurred(0.8), H(0x5A3A1E, 0.45f));
    if (e.a == 0)
    {
        // The frame the progress bar ("progr_game", 155 x 14 at x 135, y 9
        // of the panel) fills.
        Path frame;
        // The frame is 3 larger than the bar's slot on every side: 132 is 135 - 3, 6 is 9 - 3, 161
        // is 155 + 6 and 20 is 14 + 6. Moving the bar means changing both rectangles.
        frame.AddRoundRect(132, 6, 161, 20, 7);
        const Mask f = Mask::Fill(frame, {}, e.width, e.height);
        p.Paint(f.Grown(1.2), kInk);
        p.Paint(f, H(0xC8A060));
        p.Fill(Path().AddRoundRect(135, 9, 155, 14, 6), H(0x20140A));
        // Variant 0 ends here, so the heart and the coin below belong to the other panels.
        return p;
    }
    // A heart before the lives, a coin before the coins.
    Path heart;
    const Vec2 hc{172, 15};
    // Two mirrored curves run from the point at the bottom up to the notch and back. The heart's
    // centre and the coin's are fixed pixels, not shares of the width, so they do not move if the
    // panel is resized.
    heart.MoveTo(hc + Vec2{0, 7})
        .CubicTo(hc + Vec2{-10.5, 0}, hc + Vec2{-5, -8.5}, hc + Vec2{0, -3.5})
        .CubicTo(hc + Vec2{5, -8.5}, hc + Vec2{10.5, 0}, hc + Vec2{0, 7})
        .Close();
    const Mask hm = Mask::Fill(heart, {}, e.width, e.height);
    p.Paint(hm.Grown(1.2), kInk);
    p.Paint(hm, Paint::Radial(hc + Vec2{-3, -3}, 9, H(0xFF7A7A), H(0xC81A2A)));
    IconArt::Draw(p, IconArt::Symbol::kCoin, {232, 15}, 17);
    return p;
}

Picture InterfaceArt::HudBar(const ListEntry& e)
{
    Picture p(e.width, e.height);
    const double w = e.width, h = e.height;
    Path bar;
    bar.AddRoundRect(0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    if (e.a == 1)
    {
        // The full bar: gold with stars along it.
        const Mask m = Mask::Fill(bar, {}, e.width, e.height);
        p.Paint(m.Grown(0.5), H(0x6A3A06));
        p.Paint(m, Paint::Linear({0, 0}, {0, h},
                                 {{0, H(0xFFF4A0)}, {0.5, H(0xFFC43A)}, {1, H(0xE08A10)}}));
        // Each star sits in the middle of one sixth of the bar: at a width of 120 they stand at
        // 10, 30, 50, 70, 90 and 110.
        for (int32_t k = 0; k < 6; ++k)
            p.Fill(Path().AddStar({w * (k + 0.5) / 6, h / 2}, 5, h * 0.34, h * 0.15, -kPi / 2),
                   H(0xFFFFFF, 0.9f));
        return p;
    }
    // The fill: green to gold along its length, a light stripe on top.
    p.Fill(bar, Paint::Function(
                    [w, h](double x, double y)
                    {
                        // The hue depends on x over the whole width, so green and gold are mixed
                        // evenly halfway along. The stripes are 7 wide in a period of 14 and slant
                        // because y is added to x, and the tone darkens by up to 0.25 toward the
                        // bottom.
                        const Rgba c = H(0x3ABA3A).Mix(H(0xFFD030), static_cast<float>(x / w));
                        const double stripe = std::fmod(x + y * 1.2, 14.0) < 7 ? 0.08 : 0;
                        return c.Lighter(static_cast<float>(stripe))
                            .Darker(static_cast<float>(0.25 * y / h));
                    }));
    p.Fill(Path().AddRoundRect(3, 2, w - 6, h * 0.3, h * 0.15), H(0xFFFFFF, 0.4f));
    return p;
}

Picture InterfaceArt::Cursor(const ListEntry& e)
{
    // A static entry counts as one frame whatever its frames field says, so the strip's height
    // matches what is drawn.
    const int32_t frames = e.mode == ImageLists::kStatic ? 1 : e.frames;
    Picture strip(e.width, e.height * frames);
    // The cursor is drawn once and copied into each frame at a multiple of the frame height; the
    // sparkle is the one thing that differs.
    const Picture cursor = CursorArt::Draw(e.a);
    for (int32_t f = 0; f < frames; ++f)
    {
        strip.DrawAt(cursor, 0, f * e.height);
        if (frames > 1)
        {
            // The special birds' cursors sparkle.
            const Vec2 c{CursorArt::kBadge.x + 5 * std::cos(2 * kPi * f / frames),
                         f * e.height + CursorArt::kBadge.y + 5 * std::sin(2 * kPi * f / frames)};
            // The star circles the badge at a distance of 5, taking one full turn over all the
            // frames so that the last leads back into the first: 8 frames give steps of 45
            // degrees. Its y includes the frame's offset because it is drawn straight onto the
            // strip.
            strip.Fill(Path().AddStar(c, 4, 3.2, 0.9, f * 0.4), H(0xFFFFFF, 0.95f));
        }
    }
    return strip;
}

} // namespace DataGen
