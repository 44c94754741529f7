#pragma once

#include <cstdint>

namespace Vela
{

// A colour with alpha. Members are not clamped: packing lets an out-of-range
// member spill into its neighbour, which some callers rely on.
class Color
{
public:
    int32_t mRed;
    int32_t mGreen;
    int32_t mBlue;
    int32_t mAlpha;

    static const Color White;
    static const Color Black;

    Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
    // An alpha byte of 0 means opaque, so plain 0xRRGGBB words are opaque colours.
    explicit Color(uint32_t packed);
    Color(int32_t red, int32_t green, int32_t blue) : Color(red, green, blue, 255) {}
    Color(int32_t red, int32_t green, int32_t blue, int32_t alpha)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha)
    {
    }
    explicit Color(const int32_t rgb[3]) : Color(rgb[0], rgb[1], rgb[2], 255) {}

    int32_t GetRed() const { return mRed; }
    int32_t GetGreen() const { return mGreen; }
    int32_t GetBlue() const { return mBlue; }
    int32_t GetAlpha() const { return mAlpha; }

    uint32_t ToInt() const;

    bool operator==(const Color& other) const
    {
        return mRed == other.mRed && mGreen == other.mGreen && mBlue == other.mBlue &&
               mAlpha == other.mAlpha;
    }
    bool operator!=(const Color& other) const { return !(*this == other); }
};

} // namespace Vela
