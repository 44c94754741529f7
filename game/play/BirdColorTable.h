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

} // namespace Vela
