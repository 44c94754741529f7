/*
 * Scatters numbers around a centre and scales vectors. The number and order of the Rand calls are
 * part of the behaviour: one draw more or less would shift all later numbers of a replayed demo.
 */
#include "game/play/RandSpread.h"

#include "framework/app/MersenneTwister.h"

#include <cmath>

namespace Vela
{

int32_t RandSpreadInt(int32_t centre, int32_t spread)
{
    if (spread == 0)
        return centre;
    // With centre 10 and spread 3 the offset is 0 to 2, so the result lies in 8 to 12.
    const bool up = (Rand() & 1) != 0;
    // The generator never gives a negative value, so the remainder is never negative.
    const int32_t offset = Rand() % spread;
    return up ? centre + offset : centre - offset;
}

float RandSpreadFloat(float centre, float spread, bool randomSign)
{
    float sign = 1.0f;
    if (randomSign)
        sign = (Rand() & 1) != 0 ? 1.0f : -1.0f;
    if (spread < 0.01f)
        return sign * centre;
    const bool up = (Rand() & 1) != 0;
    const int32_t value = Rand();
    // Worked in double: the single-precision 0.01 gives 0.99999... and so no steps.
    const int32_t steps = static_cast<int32_t>(static_cast<double>(spread) * 100.0);
    // Reached by a spread of exactly 0.01f; without this test the remainder below would divide by
    // zero. Both draws are already made.
    if (steps == 0)
        return sign * centre;
    // A spread of 0.5 gives 50 steps, so offsets from 0 to 0.49.
    const double offset = (value % steps) * 0.01;
    const double result = up ? centre + offset : centre - offset;
    return sign * static_cast<float>(result);
}

void NormalizeVector(float& x, float& y, float length)
{
    const long double extendedX = x;
    const long double extendedY = y;
    const long double current = std::sqrt(extendedX * extendedX + extendedY * extendedY);
    // Written as a negation so that a NaN length is caught too.
    if (!(current > 0))
        return;
    const long double factor = length / current;
    x = static_cast<float>(factor * extendedX);
    y = static_cast<float>(factor * extendedY);
}

} // namespace Vela
