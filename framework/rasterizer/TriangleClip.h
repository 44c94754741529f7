#pragma once

#include "framework/graphics/TriVertex.h"

#include <cstdint>

namespace Vela
{

// Lists of vertices are arrays of kClipListSize pointers ended by a null.
constexpr int32_t kClipListSize = 64;

// The vertices that clipping creates. Reset for every triangle; a triangle
// clipped by a rectangle takes at most 45 records and 48 list entries, even
// when rounding makes every edge cross, so neither ever runs out. Each thread
// has its own.
struct ClipVertexPool
{
    TriVertex mRecords[kClipListSize];
    int32_t mCount = 0;

    TriVertex* Take() { return &mRecords[mCount++]; }
};
ClipVertexPool& TheClipVertexPool();

// Clips the triangle (the first three entries) to minX..maxX and minY..maxY,
// both ends inside. Returns the vertex count written to out: 0 or at least 3.
int32_t ClipPolygonToRect(TriVertex* const* triangle, TriVertex** out, float minX, float maxX,
                          float minY, float maxY);

// One pass against one limit (Sutherland-Hodgman); a vertex on the limit is
// inside. New vertices are always interpolated from the outside end, so a
// shared edge is cut at the same point whichever way it is walked.
int32_t ClipPolygonMinX(TriVertex** out, TriVertex* const* in, float limit);
int32_t ClipPolygonMaxX(TriVertex** out, TriVertex* const* in, float limit);
int32_t ClipPolygonMinY(TriVertex** out, TriVertex* const* in, float limit);
int32_t ClipPolygonMaxY(TriVertex** out, TriVertex* const* in, float limit);

// The point of the segment from a (outside) to b (inside) at x = limit or
// y = limit, in single precision; colours channel by channel, truncated.
void LerpClipVertexAtX(const TriVertex& a, const TriVertex& b, TriVertex& out, float limit);
void LerpClipVertexAtY(const TriVertex& a, const TriVertex& b, TriVertex& out, float limit);

} // namespace Vela
