#pragma once

#include "framework/graphics/Color.h"

#include <cstdint>

namespace Vela
{

// The eight real bird colours (alpha 255); feathers, popups and glows are tinted with them.
constexpr int32_t kBirdColorCount = 8;
extern const Color BirdColorTable[kBirdColorCount];

// The colour of a bird colour index; white for an index outside the table.
const Color& BirdColor(int32_t colour);

// The glow of a bird colour, as lightness bounds around a hue: bytes 1 saturation, 2 hue,
// 4 the lowest and 5 the highest lightness; the others are not read.
struct BirdGlow
{
    uint8_t mBytes[8];

    int32_t Saturation() const { return mBytes[1]; }
    int32_t Hue() const { return mBytes[2]; }
    int32_t Low() const { return mBytes[4]; }
    int32_t High() const { return mBytes[5]; }
};
extern const BirdGlow BirdGlowTable[kBirdColorCount];

// The glow of a colour index; colour 0's for an index outside the table (the black last
// bird of a chain never glows).
const BirdGlow& BirdGlowOf(int32_t colour);

// Scratch colour the score popups build their text colour in.
extern Color PopupTextColor;

} // namespace Vela
