#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform
{

// Rows of a frame and of the one last shown are compared in groups of this many bytes.
constexpr size_t kChangeGroupBytes = 32;

// The first of the groups of bytes of a and b from byte from on (the last one shorter when to
// is not a whole group away) where they differ, or, for the second kind, where they are the
// same; to when there is none.
using GroupScanFn = size_t (*)(const uint8_t* a, const uint8_t* b, size_t from, size_t to);

// Writes out[x] = row[columns[x]] | alpha for from <= x < to and no other pixel: a row of
// 32-bit pixels scaled by the nearest pixel. Every column there lies in 0..length - 1; the row
// is read nowhere outside that.
using StretchRowFn = void (*)(uint32_t* out, const uint32_t* row, int32_t length,
                              const int32_t* columns, int32_t from, int32_t to, uint32_t alpha);

// The comparisons a present finds changed pixels with, and the row stretch it writes a scaled
// picture's changed pixels with. Every set gives the results of the scalar one; the drawing
// layer chooses the fastest its processor runs from its kernel table.
struct ChangeScan
{
    GroupScanFn mFindDiffer = nullptr;
    GroupScanFn mFindSame = nullptr;
    StretchRowFn mStretchRow = nullptr;
};

// The scalar set, byte comparisons of whole groups and a pixel at a time.
const ChangeScan& ScalarChangeScan();
// The set presents use: the scalar one until another is set. scan must outlive its use.
const ChangeScan& CurrentChangeScan();
void SetChangeScan(const ChangeScan* scan);

} // namespace Platform
