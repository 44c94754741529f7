/*
 * Holds the fixed tint and glow tables of the birds and looks them up by colour index, with a
 * fallback entry for any index out of range.
 */
#include "game/play/BirdColorTable.h"

namespace Vela
{

const Color BirdColorTable[kBirdColorCount] = {
    Color(255, 255, 255), Color(255, 32, 32), Color(255, 231, 24), Color(60, 194, 42),
    Color(57, 173, 255),  Color(41, 72, 203), Color(255, 37, 176), Color(20, 20, 20)};

const BirdGlow BirdGlowTable[kBirdColorCount] = {
    {{220, 240, 134, 255, 220, 240, 0, 0}}, {{80, 240, 0, 255, 80, 170, 0, 0}},
    {{90, 240, 35, 255, 90, 170, 0, 0}},    {{60, 240, 80, 255, 60, 170, 0, 0}},
    {{100, 240, 132, 255, 100, 180, 0, 0}}, {{70, 240, 158, 255, 70, 170, 0, 0}},
    {{90, 240, 213, 255, 90, 170, 0, 0}},   {{50, 0, 0, 255, 50, 170, 0, 0}}};

Color PopupTextColor(0, 0, 0, 255);

const Color& BirdColor(int32_t colour)
{
    if (colour < 0 || colour >= kBirdColorCount)
        return Color::White;
    return BirdColorTable[colour];
}

const BirdGlow& BirdGlowOf(int32_t colour)
{
    // The last bird's colour, 8, is one past the end, so it gets entry 0: hue 134, saturation 240,
    // lightness 220 to 240.
    if (colour < 0 || colour >= kBirdColorCount)
        return BirdGlowTable[0];
    return BirdGlowTable[colour];
}

} // namespace Vela
