#pragma once

#include <cstdint>

namespace Vela
{

// A value scattered at random around a centre, drawn from the global generator so that a
// demo replays it: strictly between centre - spread and centre + spread. Draws nothing for
// a spread of 0, two numbers otherwise.
int32_t RandSpreadInt(int32_t centre, int32_t spread);

// The same in steps of 0.01, optionally with a random sign: one number for the sign when
// asked, none more for a spread below 0.01, two more otherwise.
float RandSpreadFloat(float centre, float spread, bool randomSign);

// Scales (x, y) to the length; a vector without a positive length is left as it is.
void NormalizeVector(float& x, float& y, float length);

} // namespace Vela
