#pragma once

#include <algorithm>
#include <cstdint>

namespace DataGen
{

// A colour with straight (not premultiplied) alpha, every channel 0 to 1.
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 0;

    // From 0xRRGGBB and an alpha.
    static Rgba Hex(uint32_t rgb, float alpha = 1.0f)
    {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    static Rgba FromArgb(uint32_t argb) { return Hex(argb & 0xFFFFFF, (argb >> 24) / 255.0f); }
    // Hue in turns (0 to 1), saturation and value 0 to 1.
    static Rgba Hsv(double hue, double saturation, double value, float alpha = 1.0f);

    uint32_t ToArgb() const;
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Rgba Faded(float factor) const { return {r, g, b, a * factor}; }
    // Toward white, or toward black, by t.
    Rgba Lighter(float t) const { return Mix(Rgba{1, 1, 1, a}, t); }
    Rgba Darker(float t) const { return Mix(Rgba{0, 0, 0, a}, t); }
    Rgba Mix(const Rgba& other, float t) const
    {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

} // namespace DataGen
