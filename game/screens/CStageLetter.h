#pragma once

#include <cstdint>

namespace Vela
{

// One big letter of the stage complete screen, bobbing about its row's base line.
struct CStageLetter
{
    char mCharacter = 0;
    int32_t mX = 0;
    uint8_t mReturning = 0;
    // How far it bobs: 1..9 down or -9..-1 up.
    int32_t mTarget = 0;
    // Added to the row's y when drawn.
    int32_t mOffset = 0;

    // Picks the next bob: down two times in three.
    void RandomDrift();
};

} // namespace Vela
