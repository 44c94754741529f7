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

// The comparisons a present finds changed pixels with. Every set gives the results of the
// scalar one; the drawing layer chooses the fastest its processor runs from its kernel
// table.
struct ChangeScan
{
    GroupScanFn mFindDiffer = nullptr;
    GroupScanFn mFindSame = nullptr;
};

// The scalar set, byte comparisons of whole groups.
const ChangeScan& ScalarChangeScan();
// The set presents use: the scalar one until another is set. scan must outlive its use.
const ChangeScan& CurrentChangeScan();
void SetChangeScan(const ChangeScan* scan);

} // namespace Platform
