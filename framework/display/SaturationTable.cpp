#include "framework/display/SaturationTable.h"

#include <algorithm>

namespace Vela
{

std::vector<int32_t> MakeSaturationTable(int32_t bits)
{
    if (bits <= 0 || bits > 16)
        return {};
    const int32_t max = (1 << bits) - 1;
    std::vector<int32_t> table(static_cast<size_t>(2 * max + 1));
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i)
        table[static_cast<size_t>(i)] = std::min(i, max);
    return table;
}

} // namespace Vela
