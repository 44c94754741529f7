/*
 * Builds the lookup table that clamps the sum of two channel values.
 */
#include "framework/display/SaturationTable.h"

#include <cstddef>

namespace Vela
{

std::vector<int32_t> MakeSaturationTable(int32_t bits)
{
    if (bits <= 0 || bits > 16)
        return {};
    const int32_t max = (1 << bits) - 1;
    // Five bits give max 31 and 63 entries, enough for the largest sum, 62.
    std::vector<int32_t> table(static_cast<size_t>(2 * max + 1));
    FillSaturationTable(table.data(), static_cast<int32_t>(table.size()), max);
    return table;
}

} // namespace Vela
