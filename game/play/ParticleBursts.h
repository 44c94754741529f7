#pragma once

#include <cstdint>

namespace Vela
{

class CBird;

// The standard bursts of the global particle system, started at once.

// A few small feathers in a bird colour, from the 32 x 32 square at (x, y).
void EmitFeathers(float x, float y, int32_t colour);
// One to three large feathers in a bird colour.
void EmitFeatherRing(float x, float y, int32_t colour);
// A bird taken from the board comes apart: the large feathers, then the small ones.
void ShedFeathers(const CBird& bird);
// Gold dust and sparks from the 10 x 10 square at (x, y), when a life is won.
void EmitBonusBurst(int32_t x, int32_t y);
// Gold dust and sparks from the 20 x 20 square at (x, y), where a coin is taken.
void EmitCoinDust(int32_t x, int32_t y);

} // namespace Vela
