#include "game/play/BirdColorTable.h"

namespace Vela
{

const Color BirdColorTable[kBirdColorCount] = {
    Color(255, 255, 255), Color(255, 32, 32), Color(255, 231, 24), Color(60, 194, 42),
    Color(57, 173, 255),  Color(41, 72, 203), Color(255, 37, 176), Color(20, 20, 20)};

const Color& BirdColor(int32_t colour)
{
    if (colour < 0 || colour >= kBirdColorCount)
        return Color::White;
    return BirdColorTable[colour];
}

} // namespace Vela
