#pragma once

#include <cstdint>
#include <vector>

namespace Vela
{

// The additive table of a channel of the given width: 2 x max + 1 entries,
// entry i = min(i, max) with max = 2^bits - 1. Empty for a channel without bits.
std::vector<int32_t> MakeSaturationTable(int32_t bits);

} // namespace Vela
