/*
 * Gives each bird colour its palette and its mark's outline, for the drawing code to paint with.
 * Body is the base tone: Belly, Shade and MarkInk derive theirs from it for the middle colours 1
 * to 6, with MarkInk making an exception of 2. White and the two blacks have fixed tones instead,
 * since lightening or darkening such extremes leaves little contrast. Mark returns an unpainted
 * path, so shape and ink are chosen separately. The functions share no changing state and can be
 * called in any order.
 */
#include "tools/datagen/art/BirdColors.h"

#include <cmath>

namespace DataGen
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

// The game's colour table.
const uint32_t kBody[9] = {0xFFFFFF, 0xFF2020, 0xFFE718, 0x3CC22A, 0x39ADFF,
                           0x2948CB, 0xFF25B0, 0x141414, 0x0A0A0A};

} // namespace

Rgba BirdColors::Body(int32_t color)
{
    // White birds are a touch warm so that they do not glare; black ones a
    // touch lifted so that their shapes read.
    if (color == 0)
        return Rgba::Hex(0xF4F4F0);
    // From 7 up there are only two looks: 7 gets its own, and anything higher is drawn like 8.
    if (color >= 7)
        return Rgba::Hex(color == 7 ? 0x2A2A30 : 0x18181C);
    // Only 1 to 6 should get here, as the index is not checked for negative values. To change the
    // look of white or the blacks, edit the branches above, not the table.
    return Rgba::Hex(kBody[color]);
}

Rgba BirdColors::Belly(int32_t color)
{
    if (color == 0)
        return Rgba::Hex(0xFFFFFF);
    if (color >= 7)
        return Rgba::Hex(color == 7 ? 0x5A5A66 : 0x3A3A44);
    return Body(color).Lighter(0.45f);
}

Rgba BirdColors::Shade(int32_t color)
{
    if (color == 0)
        return Rgba::Hex(0xA8B0BC);
    // Both blacks share pure black, which is still darker than their lifted body tones.
    if (color >= 7)
        return Rgba::Hex(0x000000);
    return Body(color).Darker(0.45f);
}

Rgba BirdColors::MarkInk(int32_t color)
{
    switch (color)
    {
        case 0:
            return Rgba::Hex(0x8A96A8);
        case 2:
            return Rgba::Hex(0xC07A00);
        case 7:
            return Rgba::Hex(0xE8E8F0);
        case 8:
            return Rgba::Hex(0xFF4030);
        // Reached by 1, 3, 4, 5 and 6, whose darkened body still stands out from the lighter
        // belly. The dark birds above need bright inks instead.
        default:
            return Body(color).Darker(0.3f);
    }
}

Path BirdColors::Mark(int32_t color, Vec2 c, double size)
{
    // The shapes are laid out in units of r, so they scale with size. Some reach slightly past it:
    // at size 10, r is 5 and the drop's tip lies 5.5 above the centre.
    const double r = size / 2;
    Path path;
    switch (color)
    {
        case 0:
        {
            // A ring: two circles of opposite turn.
            path.AddCircle(c, r);
            // The minus sign in the angle gives this circle its opposite turn. It has 24 corners,
            // 15 degrees apart, at half the outer radius.
            std::vector<Vec2> inner;
            for (int32_t i = 0; i < 24; ++i)
                inner.push_back(c + Polar(r * 0.5, -2 * kPi * i / 24));
            path.AddPolygon(inner);
            break;
        }
        case 1:
            path.MoveTo({c.x, c.y + r * 0.95})
                .CubicTo({c.x - r * 1.5, c.y}, {c.x - r * 0.8, c.y - r * 1.25},
                         {c.x, c.y - r * 0.45})
                .CubicTo({c.x + r * 0.8, c.y - r * 1.25}, {c.x + r * 1.5, c.y},
                         {c.x, c.y + r * 0.95})
                .Close();
            break;
        case 2:
            path.AddStar(c, 5, r * 1.1, r * 0.45, -kPi / 2);
            break;
        case 3:
            path.MoveTo({c.x - r * 0.85, c.y + r * 0.85})
                .CubicTo({c.x - r, c.y - r * 0.6}, {c.x + r * 0.2, c.y - r}, {c.x + r, c.y - r})
                .CubicTo({c.x + r, c.y + r * 0.2}, {c.x + r * 0.6, c.y + r},
                         {c.x - r * 0.85, c.y + r * 0.85})
                .Close();
            break;
        case 4:
            path.MoveTo({c.x, c.y - r * 1.1})
                .CubicTo({c.x + r * 0.3, c.y - r * 0.5}, {c.x + r * 0.85, c.y},
                         {c.x + r * 0.85, c.y + r * 0.3})
                .CubicTo({c.x + r * 0.85, c.y + r * 0.85}, {c.x - r * 0.85, c.y + r * 0.85},
                         {c.x - r * 0.85, c.y + r * 0.3})
                .CubicTo({c.x - r * 0.85, c.y}, {c.x - r * 0.3, c.y - r * 0.5},
                         {c.x, c.y - r * 1.1})
                .Close();
            break;
        case 5:
            path.AddPolygon({{c.x, c.y - r * 1.1},
                             {c.x + r * 0.8, c.y},
                             {c.x, c.y + r * 1.1},
                             {c.x - r * 0.8, c.y}});
            break;
        case 6:
        {
            // A crescent: the outer arc one way, the inner arc back.
            std::vector<Vec2> moon;
            // Both arcs run between 45 and 315 degrees in 17 points. The second counts down from
            // 16 so that the outline returns along the inner edge instead of crossing itself.
            for (int32_t i = 0; i <= 16; ++i)
                moon.push_back(c + Polar(r, kPi * 0.25 + kPi * 1.5 * i / 16));
            for (int32_t i = 16; i >= 0; --i)
                moon.push_back(c + Vec2{r * 0.45, -r * 0.1} +
                               Polar(r * 0.72, kPi * 0.25 + kPi * 1.5 * i / 16));
            path.AddPolygon(moon);
            break;
        }
        default:
        {
            // Half the thickness of an arm: at size 10, r is 5 and w is 1.9, so the arms are 3.8
            // thick.
            const double w = r * 0.38;
            path.AddPolygon({{c.x - w, c.y - r},
                             {c.x + w, c.y - r},
                             {c.x + w, c.y - w},
                             {c.x + r, c.y - w},
                             {c.x + r, c.y + w},
                             {c.x + w, c.y + w},
                             {c.x + w, c.y + r},
                             {c.x - w, c.y + r},
                             {c.x - w, c.y + w},
                             {c.x - r, c.y + w},
                             {c.x - r, c.y - w},
                             {c.x - w, c.y - w}});
            break;
        }
    }
    return path;
}

} // namespace DataGen
