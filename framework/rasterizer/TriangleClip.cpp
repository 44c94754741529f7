/*
 * Cuts a triangle down to a rectangle by running it past the four sides in turn, each pass reading
 * one null-ended pointer list and writing another. Vertices that survive are passed on by pointer,
 * while cut points are new records from the calling thread's pool. A finished list may therefore
 * point both at the caller's vertices and into the pool, and it holds good until the next
 * ClipPolygonToRect on that thread. The single-side passes take records without resetting the
 * pool.
 */
#include "framework/rasterizer/TriangleClip.h"

namespace Vela
{

namespace
{

// A float channel value truncated toward zero; a value no int holds gives 0.
int32_t TruncateChannel(float value)
{
    // Written as a negated range test so that NaN fails it too and gives 0 instead of reaching the
    // cast.
    if (!(value > -2147483520.0f && value < 2147483520.0f))
        return 0;
    return static_cast<int32_t>(value);
}

void Lerp(const TriVertex& a, const TriVertex& b, TriVertex& out, float t)
{
    out.x = a.x + t * (b.x - a.x);
    out.y = a.y + t * (b.y - a.y);
    out.u = a.u + t * (b.u - a.u);
    out.v = a.v + t * (b.v - a.v);
    uint32_t color = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // Signed, because the difference may be negative: from 200 to 101 at t = 0.5 gives 150.5,
        // stored as 150.
        const int32_t from = static_cast<int32_t>((a.color >> shift) & 0xFF);
        const int32_t to = static_cast<int32_t>((b.color >> shift) & 0xFF);
        const int32_t channel =
            TruncateChannel(static_cast<float>(from) + t * static_cast<float>(to - from));
        color |= (static_cast<uint32_t>(channel) & 0xFF) << shift;
    }
    out.color = color;
}

// Walks the edges s to p in order, emitting s when it is inside and then a cut point when the edge
// crosses the limit. A triangle with one corner outside comes out with four vertices. An empty
// list yields just the terminator.
template <class Outside, class Cut>
int32_t ClipPass(TriVertex** out, TriVertex* const* in, Outside outside, Cut cut)
{
    ClipVertexPool& pool = TheClipVertexPool();
    int32_t count = 0;
    for (int32_t i = 0; in[i]; ++i)
    {
        TriVertex* s = in[i];
        // The last vertex pairs with the first, which closes the polygon.
        TriVertex* p = in[i + 1] ? in[i + 1] : in[0];
        const bool sOut = outside(*s);
        const bool pOut = outside(*p);
        if (!sOut)
            out[count++] = s;
        if (sOut != pOut)
        {
            // The ends lie on different sides here, so the cut's division never has a zero
            // divisor.
            TriVertex* made = pool.Take();
            if (sOut)
                cut(*s, *p, *made);
            else
                cut(*p, *s, *made);
            out[count++] = made;
        }
    }
    out[count] = nullptr;
    return count;
}

} // namespace

ClipVertexPool& TheClipVertexPool()
{
    thread_local ClipVertexPool pool;
    return pool;
}

void LerpClipVertexAtX(const TriVertex& a, const TriVertex& b, TriVertex& out, float limit)
{
    // With a.x = -10, b.x = 30 and limit 0, t is 0.25.
    const float t = (limit - a.x) / (b.x - a.x);
    Lerp(a, b, out, t);
}

void LerpClipVertexAtY(const TriVertex& a, const TriVertex& b, TriVertex& out, float limit)
{
    const float t = (limit - a.y) / (b.y - a.y);
    Lerp(a, b, out, t);
}

int32_t ClipPolygonMinX(TriVertex** out, TriVertex* const* in, float limit)
{
    return ClipPass(
        out, in, [&](const TriVertex& v) { return v.x < limit; },
        [&](const TriVertex& a, const TriVertex& b, TriVertex& made)
        { LerpClipVertexAtX(a, b, made, limit); });
}

int32_t ClipPolygonMaxX(TriVertex** out, TriVertex* const* in, float limit)
{
    return ClipPass(
        out, in, [&](const TriVertex& v) { return v.x > limit; },
        [&](const TriVertex& a, const TriVertex& b, TriVertex& made)
        { LerpClipVertexAtX(a, b, made, limit); });
}

int32_t ClipPolygonMinY(TriVertex** out, TriVertex* const* in, float limit)
{
    return ClipPass(
        out, in, [&](const TriVertex& v) { return v.y < limit; },
        [&](const TriVertex& a, const TriVertex& b, TriVertex& made)
        { LerpClipVertexAtY(a, b, made, limit); });
}

int32_t ClipPolygonMaxY(TriVertex** out, TriVertex* const* in, float limit)
{
    return ClipPass(
        out, in, [&](const TriVertex& v) { return v.y > limit; },
        [&](const TriVertex& a, const TriVertex& b, TriVertex& made)
        { LerpClipVertexAtY(a, b, made, limit); });
}

int32_t ClipPolygonToRect(TriVertex* const* triangle, TriVertex** out, float minX, float maxX,
                          float minY, float maxY)
{
    // The caller's array need not end in a null, but the passes stop at one.
    TriVertex* local[4] = {triangle[0], triangle[1], triangle[2], nullptr};
    TriVertex* scratch[kClipListSize];
    // Reset once, before the first pass: later lists still point at records made by earlier
    // passes.
    TheClipVertexPool().mCount = 0;
    // The lists alternate because a pass can write more entries than it has read; the fourth pass
    // ends in out.
    if (ClipPolygonMinX(scratch, local, minX) < 3)
        return 0;
    if (ClipPolygonMaxX(out, scratch, maxX) < 3)
        return 0;
    if (ClipPolygonMinY(scratch, out, minY) < 3)
        return 0;
    // No check is needed: one inside vertex already brings two cuts with it, so a pass returns 0
    // or at least 3.
    return ClipPolygonMaxY(out, scratch, maxY);
}

} // namespace Vela
