#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform
{

// Rows of a frame and of the one last shown are compared in groups of this many bytes.
constexpr size_t kChangeGroupBytes = 32;

// Of the groups of bytes of a and b from byte from on (the last one shorter when to is not a
// whole group away), the first where they differ, to when there is none; or, for the second
// kind, the end of the last where they differ (at most to), from when there is none.
using GroupScanFn = size_t (*)(const uint8_t* a, const uint8_t* b, size_t from, size_t to);

// Output columns are stretched in groups of this many from column 0 on.
constexpr int32_t kStretchGroup = 8;

// Where a row stretched by the nearest pixel reads: the source column of each output column,
// all below length; and, worked out once for the vector stretches, for each group of
// kStretchGroup output columns the first of kStretchGroup row pixels that hold all the group
// reads (at most length - kStretchGroup), or -1 where none do, then the offsets of the
// group's columns from it.
struct StretchMap
{
    const int32_t* mColumns = nullptr;
    int32_t mLength = 0;
    const int32_t* mGroupFirst = nullptr;
    const int32_t* mGroupOffsets = nullptr;

    // Fills groupFirst and groupOffsets for count columns.
    static void PlanGroups(const int32_t* columns, int32_t count, int32_t length,
                           std::vector<int32_t>& groupFirst, std::vector<int32_t>& groupOffsets);
};

// Writes out[x] = row[map.mColumns[x]] | alpha for from <= x < to and no other pixel: a row
// of 32-bit pixels scaled by the nearest pixel. Every column there lies in 0..mLength - 1, and
// the row is read nowhere outside that.
using StretchRowFn = void (*)(uint32_t* out, const uint32_t* row, const StretchMap& map,
                              int32_t from, int32_t to, uint32_t alpha);

// Writes out[i] = Rgb565(row[i]) | alpha for i below count, each 16-bit 5-6-5 pixel of row
// (at any address) widened as PixelWidening::Rgb565 widens it.
using WidenRow565Fn = void (*)(const uint8_t* row, uint32_t* out, int32_t count, uint32_t alpha);

// The two above in one pass: writes out[x] = Rgb565(row[map.mColumns[x]]) | alpha for
// from <= x < to and no other pixel, row a row of 16-bit 5-6-5 pixels (at any address) read
// only below mLength, as StretchRowFn reads its row.
using StretchRow565Fn = void (*)(uint32_t* out, const uint8_t* row, const StretchMap& map,
                                 int32_t from, int32_t to, uint32_t alpha);

// The comparisons a present finds changed pixels with, and the row stretch and widening it
// writes a scaled or 16-bit picture's changed pixels with. Every set gives the results of the
// scalar one; the drawing layer chooses the fastest its processor runs from its kernel table.
struct ChangeScan
{
    GroupScanFn mFindDiffer = nullptr;
    GroupScanFn mFindLastDiffer = nullptr;
    StretchRowFn mStretchRow = nullptr;
    WidenRow565Fn mWidenRow565 = nullptr;
    StretchRow565Fn mStretchRow565 = nullptr;
};

// The scalar set, byte comparisons of whole groups and a pixel at a time.
const ChangeScan& ScalarChangeScan();
// The set presents use: the scalar one until another is set. scan must outlive its use.
const ChangeScan& CurrentChangeScan();
void SetChangeScan(const ChangeScan* scan);

} // namespace Platform
