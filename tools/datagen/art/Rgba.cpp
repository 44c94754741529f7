/*
 * Turns hue, saturation and value into channels, and packs a colour into one 32-bit number with
 * alpha in the top byte.
 */
#include "tools/datagen/art/Rgba.h"

#include <cmath>

namespace DataGen
{

Rgba Rgba::Hsv(double hue, double saturation, double value, float alpha)
{
    // Dropping the whole turns lets the hue wrap: -0.25 becomes 0.75, h 4.5, so sector 4 with f
    // 0.5.
    double h = (hue - std::floor(hue)) * 6.0;
    const int32_t sector = static_cast<int32_t>(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r = value, g = t, b = p;
    switch (sector)
    {
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        case 5:
            r = value, g = p, b = q;
            break;
        default:
            break;
    }
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), alpha};
}

uint32_t Rgba::ToArgb() const
{
    // Clamping comes first so a channel beyond 0 to 1 cannot spill into its neighbour's byte; 0.5
    // packs as 128.
    auto byte = [](float v)
    { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

} // namespace DataGen
