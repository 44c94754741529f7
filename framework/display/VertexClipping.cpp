/*
 * Clips polygons of screen vertices one boundary at a time. Each pass walks the polygon's edges,
 * appends what survives to a second list and interpolates a new vertex where an edge crosses the
 * boundary. Clipping to a rectangle or to the texture unit square chains four passes that swap two
 * lists, each list being cleared before it is filled again.
 */
#include "framework/display/VertexClipping.h"

#include "framework/display/D3DInterface.h"
#include "platform/d3d/Direct3DInterfaces.h"

namespace Vela
{

namespace
{

// Blends each byte separately, so no channel carries into the next. From 0 to 255 at t = 0.5 a
// channel gets 127.
uint32_t InterpolateColor(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
        const int32_t channel =
            static_cast<int32_t>(static_cast<float>(ca) + t * static_cast<float>(cb - ca));
        out |= static_cast<uint32_t>(channel & 0xFF) << shift;
    }
    return out;
}

template <bool kMin>
void ClipEdge(VertexCoordinate coordinate, float bound, const D3DTLVERTEX& a, const D3DTLVERTEX& b,
              VertexList& output)
{
    const float ca = a.*coordinate;
    const float cb = b.*coordinate;
    // The lower bound counts as inside and the upper one as outside, so neighbouring areas do not
    // both claim a point on their shared edge.
    const bool aInside = kMin ? ca >= bound : ca < bound;
    const bool bInside = kMin ? cb >= bound : cb < bound;
    if (aInside && bInside)
    {
        // Only b is added, because a was already added as the end of the edge before it.
        output.push_back(b);
        return;
    }
    if (aInside == bInside)
        return;
    // Exactly one end is inside, so ca and cb differ and the divisor is not zero. From 2 to 10
    // with bound 4, t is 0.25. When the edge enters, the crossing must precede b to keep the
    // outline in order.
    output.push_back(InterpolateVertex(a, b, (bound - ca) / (cb - ca)));
    if (bInside)
        output.push_back(b);
}

template <bool kMin>
void ClipPolygon(VertexCoordinate coordinate, float bound, const VertexList& input,
                 VertexList& output)
{
    const int32_t count = input.size();
    // The output is appended to, not cleared, so callers must pass an empty list.
    if (count < 2)
        return;
    // The closing edge goes first, so that input[0], if kept, is added ahead of the vertices that
    // follow it.
    ClipEdge<kMin>(coordinate, bound, input[count - 1], input[0], output);
    for (int32_t i = 0; i + 1 < count; ++i)
        ClipEdge<kMin>(coordinate, bound, input[i], input[i + 1], output);
}

} // namespace

D3DTLVERTEX InterpolateVertex(const D3DTLVERTEX& a, const D3DTLVERTEX& b, float t)
{
    D3DTLVERTEX out = a;
    out.sx = a.sx + t * (b.sx - a.sx);
    out.sy = a.sy + t * (b.sy - a.sy);
    out.tu = a.tu + t * (b.tu - a.tu);
    out.tv = a.tv + t * (b.tv - a.tv);
    if (a.color != b.color)
        out.color = InterpolateColor(a.color, b.color, t);
    return out;
}

void ClipEdgeMin(VertexCoordinate coordinate, float bound, const D3DTLVERTEX& a,
                 const D3DTLVERTEX& b, VertexList& output)
{
    ClipEdge<true>(coordinate, bound, a, b, output);
}

void ClipEdgeMax(VertexCoordinate coordinate, float bound, const D3DTLVERTEX& a,
                 const D3DTLVERTEX& b, VertexList& output)
{
    ClipEdge<false>(coordinate, bound, a, b, output);
}

void ClipPolygonMin(VertexCoordinate coordinate, float bound, const VertexList& input,
                    VertexList& output)
{
    ClipPolygon<true>(coordinate, bound, input, output);
}

void ClipPolygonMax(VertexCoordinate coordinate, float bound, const VertexList& input,
                    VertexList& output)
{
    ClipPolygon<false>(coordinate, bound, input, output);
}

// The caller must have bound the texture already. The input list is copied, as the passes
// overwrite both working lists.
void DrawClippedPolygon(const Rect& clip, const VertexList& list, IDirect3DDevice7* device)
{
    VertexList first = list;
    VertexList second;
    const float left = static_cast<float>(clip.mX);
    const float top = static_cast<float>(clip.mY);
    // Added in 64 bits, since position plus size may not fit int32_t.
    const float right = static_cast<float>(int64_t{clip.mX} + clip.mWidth);
    const float bottom = static_cast<float>(int64_t{clip.mY} + clip.mHeight);
    ClipPolygonMin(&D3DTLVERTEX::sx, left, first, second);
    first.clear();
    ClipPolygonMin(&D3DTLVERTEX::sy, top, second, first);
    second.clear();
    ClipPolygonMax(&D3DTLVERTEX::sx, right, first, second);
    first.clear();
    ClipPolygonMax(&D3DTLVERTEX::sy, bottom, second, first);
    // Fewer than three vertices enclose no area, so nothing is drawn.
    if (first.size() <= 2)
        return;
    D3DInterface::CheckDXError(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX,
                                                     first.data(), static_cast<DWORD>(first.size()),
                                                     0),
                               "DrawPrimitive (Tri) 2");
}

void ClipToUnitTexCoords(VertexList& list)
{
    // An even number of passes leaves the result back in the caller's list.
    VertexList scratch;
    ClipPolygonMin(&D3DTLVERTEX::tu, 0.0f, list, scratch);
    list.clear();
    ClipPolygonMin(&D3DTLVERTEX::tv, 0.0f, scratch, list);
    scratch.clear();
    ClipPolygonMax(&D3DTLVERTEX::tu, 1.0f, list, scratch);
    list.clear();
    ClipPolygonMax(&D3DTLVERTEX::tv, 1.0f, scratch, list);
}

} // namespace Vela
