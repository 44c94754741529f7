/*
 * Finds where two rows of bytes differ and writes scaled or widened pixels, in plain scalar code.
 * The functions are gathered in a table, kScalar, and callers reach the set in use through an
 * atomic pointer that starts at it. PlanGroups prepares, once per column map, the group data meant
 * for vector stretches; the scalar functions here read only the columns.
 */
#include "platform/window/ChangeScan.h"

#include "platform/desktop/PixelWidening.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Platform
{

namespace
{

size_t ScalarFindDiffer(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
{
    for (size_t i = from; i < to; i += kChangeGroupBytes)
    {
        // The last group may be short: from 0 to 70 the groups start at 0, 32 and 64, and the last
        // has 6 bytes.
        const size_t bytes = to - i < kChangeGroupBytes ? to - i : kChangeGroupBytes;
        if (std::memcmp(a + i, b + i, bytes) != 0)
            return i;
    }
    return to;
}

size_t ScalarFindLastDiffer(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
{
    // Also keeps the unsigned subtraction below from wrapping.
    if (to <= from)
        return from;
    size_t end = to;
    // The start of the last group, counted from from. The -1 avoids an empty group: to = 70 gives
    // 64, but to = 64 gives 32.
    size_t start = from + (to - from - 1) / kChangeGroupBytes * kChangeGroupBytes;
    for (;;)
    {
        if (std::memcmp(a + start, b + start, end - start) != 0)
            return end;
        if (start == from)
            return from;
        end = start;
        start -= kChangeGroupBytes;
    }
}

void ScalarStretch(uint32_t* out, const uint32_t* row, const StretchMap& map, int32_t from,
                   int32_t to, uint32_t alpha)
{
    const int32_t* columns = map.mColumns;
    for (int32_t x = from; x < to; ++x)
        out[x] = row[columns[x]] | alpha;
}

void ScalarWiden565(const uint8_t* row, uint32_t* out, int32_t count, uint32_t alpha)
{
    for (int32_t i = 0; i < count; ++i)
    {
        uint16_t p;
        // Copied because row may be at an odd address.
        std::memcpy(&p, row + static_cast<size_t>(i) * 2, sizeof(p));
        out[i] = PixelWidening::Rgb565(p) | alpha;
    }
}

void ScalarStretch565(uint32_t* out, const uint8_t* row, const StretchMap& map, int32_t from,
                      int32_t to, uint32_t alpha)
{
    const int32_t* columns = map.mColumns;
    for (int32_t x = from; x < to; ++x)
    {
        uint16_t p;
        std::memcpy(&p, row + static_cast<size_t>(columns[x]) * 2, sizeof(p));
        out[x] = PixelWidening::Rgb565(p) | alpha;
    }
}

const ChangeScan kScalar = {&ScalarFindDiffer, &ScalarFindLastDiffer, &ScalarStretch,
                            &ScalarWiden565, &ScalarStretch565};
std::atomic<const ChangeScan*> gCurrent{&kScalar};

} // namespace

void StretchMap::PlanGroups(const int32_t* columns, int32_t count, int32_t length,
                            std::vector<int32_t>& groupFirst, std::vector<int32_t>& groupOffsets)
{
    // Only whole groups are planned; columns left over at the end get no entry.
    const int32_t groups = count / kStretchGroup;
    groupFirst.assign(static_cast<size_t>(groups), -1);
    groupOffsets.assign(static_cast<size_t>(groups) * kStretchGroup, 0);
    if (length < kStretchGroup)
        return;
    for (int32_t group = 0; group < groups; ++group)
    {
        const int32_t* at = columns + group * kStretchGroup;
        // Moved back near the row's end so that eight pixels from first stay inside it. With
        // length 20 and columns 15,15,16,16,17,17,18,18, first is 12 and the offsets are
        // 3,3,4,4,5,5,6,6.
        const int32_t first = std::min(at[0], length - kStretchGroup);
        bool near = first >= 0;
        // One column outside the eight pixels leaves the group at -1: columns 0,2,4,6,8 already
        // fail at 8.
        for (int32_t k = 0; k < kStretchGroup && near; ++k)
            near = at[k] >= first && at[k] - first < kStretchGroup && at[k] < length;
        if (!near)
            continue;
        groupFirst[static_cast<size_t>(group)] = first;
        for (int32_t k = 0; k < kStretchGroup; ++k)
            groupOffsets[static_cast<size_t>(group * kStretchGroup + k)] = at[k] - first;
    }
}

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
    // Release pairs with the acquire in CurrentChangeScan, so a reader of the pointer sees a
    // filled table. Null brings back the scalar set.
    gCurrent.store(scan ? scan : &kScalar, std::memory_order_release);
}

} // namespace Platform
