#pragma once

#include <cstdint>

// Tuned constants written as the program's sources write them, in a source
// file of their own that the tests read back.
namespace Vela::Test
{

int32_t TunedSpeed();
double TunedScale();
// Two values on one line.
float TunedProduct();

} // namespace Vela::Test
