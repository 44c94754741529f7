#pragma once

#include <cstdint>
#include <vector>

namespace Vela
{

// Entry i = min(i, max) for the count entries: an additive write adds two
// channels and looks the sum up, which saturates it at max.
template <class T> void FillSaturationTable(T* table, int32_t count, int32_t max)
{
    for (int32_t i = 0; i < count; ++i)
        table[i] = static_cast<T>(i < max ? i : max);
}

// The additive table of a channel of the given width: 2 x max + 1 entries
// with max = 2^bits - 1. Empty for a channel without bits.
std::vector<int32_t> MakeSaturationTable(int32_t bits);

} // namespace Vela
