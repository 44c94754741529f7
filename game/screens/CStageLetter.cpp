/*
 * Gives the letter a random non-zero target and clears mReturning in one step.
 */
#include "game/screens/CStageLetter.h"

#include "framework/app/MersenneTwister.h"

namespace Vela
{

void CStageLetter::RandomDrift()
{
    if (Rand() % 3 != 0)
        mTarget = Rand() % 9 + 1;
    else
        mTarget = -(Rand() % 9) - 1;
    mReturning = 0;
}

} // namespace Vela
