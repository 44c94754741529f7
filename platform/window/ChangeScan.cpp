#include "platform/window/ChangeScan.h"

#include <atomic>
#include <cstring>

namespace Platform
{

namespace
{

template <bool Differ> size_t ScalarFind(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
{
    for (size_t i = from; i < to; i += kChangeGroupBytes)
    {
        const size_t bytes = to - i < kChangeGroupBytes ? to - i : kChangeGroupBytes;
        if ((std::memcmp(a + i, b + i, bytes) != 0) == Differ)
            return i;
    }
    return to;
}

void ScalarStretch(uint32_t* out, const uint32_t* row, int32_t, const int32_t* columns,
                   int32_t from, int32_t to, uint32_t alpha)
{
    for (int32_t x = from; x < to; ++x)
        out[x] = row[columns[x]] | alpha;
}

const ChangeScan kScalar = {&ScalarFind<true>, &ScalarFind<false>, &ScalarStretch};
std::atomic<const ChangeScan*> gCurrent{&kScalar};

} // namespace

const ChangeScan& ScalarChangeScan()
{
    return kScalar;
}

const ChangeScan& CurrentChangeScan()
{
    return *gCurrent.load(std::memory_order_acquire);
}

void SetChangeScan(const ChangeScan* scan)
{
    gCurrent.store(scan ? scan : &kScalar, std::memory_order_release);
}

} // namespace Platform
