#pragma once

#include "framework/display/VertexList.h"
#include "framework/graphics/Rect.h"

struct IDirect3DDevice7;

namespace Vela
{

// Sutherland-Hodgman clipping of screen-vertex polygons, done before anything
// reaches the device: against a clip rectangle (half-open: a point on its
// left or top edge is inside, on its right or bottom edge outside) and
// against one texture piece's unit square.

// The coordinates a polygon can be clipped along.
using VertexCoordinate = D3DVALUE D3DTLVERTEX::*;

// a + t (b - a) for position and texture coordinates; differing colours per
// 8-bit channel, truncated toward zero. z, rhw and specular stay a's.
D3DTLVERTEX InterpolateVertex(const D3DTLVERTEX& a, const D3DTLVERTEX& b, float t);

// The directed edge a -> b clipped to coordinate >= bound (Min) or < bound
// (Max): appends the vertices it keeps to the output.
void ClipEdgeMin(VertexCoordinate coordinate, float bound, const D3DTLVERTEX& a,
                 const D3DTLVERTEX& b, VertexList& output);
void ClipEdgeMax(VertexCoordinate coordinate, float bound, const D3DTLVERTEX& a,
                 const D3DTLVERTEX& b, VertexList& output);

// Every edge of the input polygon, last -> first first; nothing for fewer than 2 vertices.
void ClipPolygonMin(VertexCoordinate coordinate, float bound, const VertexList& input,
                    VertexList& output);
void ClipPolygonMax(VertexCoordinate coordinate, float bound, const VertexList& input,
                    VertexList& output);

// Clips to the rectangle and draws what is left as a fan (tag "DrawPrimitive (Tri) 2").
void DrawClippedPolygon(const Rect& clip, const VertexList& list, IDirect3DDevice7* device);
// Clips in place to 0 <= u < 1 and 0 <= v < 1.
void ClipToUnitTexCoords(VertexList& list);

} // namespace Vela
