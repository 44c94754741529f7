#pragma once

#include <cstdint>

namespace Platform
{

// Calls visit(first, end) for each run of set bits of a row's 64 blocks, from the lowest:
// blocks first to end - 1 are set, and block end is not (or end is 64).
template <class Visit> void ForEachBlockRun(uint64_t blocks, Visit visit)
{
    while (blocks != 0)
    {
        const int32_t first = __builtin_ctzll(blocks);
        // The run of set blocks from first on; all 64 set shift to no clear bit.
        const uint64_t run = blocks >> first;
        const int32_t end = first + (run == ~uint64_t{0} ? 64 : __builtin_ctzll(~run));
        visit(first, end);
        blocks = end >= 64 ? 0 : blocks & (~uint64_t{0} << end);
    }
}

} // namespace Platform
