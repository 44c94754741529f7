/*
 * Packs colours into 32-bit words and unpacks them, with alpha in the top byte, then red, green
 * and blue.
 */
#include "framework/graphics/Color.h"

namespace Vela
{

const Color Color::White(255, 255, 255, 255);
const Color Color::Black(0, 0, 0, 255);

Color::Color(uint32_t packed)
    : mRed(static_cast<int32_t>((packed >> 16) & 0xFF)),
      mGreen(static_cast<int32_t>((packed >> 8) & 0xFF)),
      mBlue(static_cast<int32_t>(packed & 0xFF)), mAlpha(static_cast<int32_t>(packed >> 24))
{
    // Alpha 0 therefore does not survive a round trip: Color(1, 2, 3, 0) packs to 0x00010203 and
    // unpacks with alpha 255.
    if (mAlpha == 0)
        mAlpha = 255;
}

uint32_t Color::ToInt() const
{
    // Unsigned shifts: an out-of-range member spills over without overflow.
    uint32_t word = static_cast<uint32_t>(mAlpha);
    // A red of 256, for instance, sets the lowest bit of alpha.
    word = (word << 8) | static_cast<uint32_t>(mRed);
    word = (word << 8) | static_cast<uint32_t>(mGreen);
    word = (word << 8) | static_cast<uint32_t>(mBlue);
    return word;
}

} // namespace Vela
