#pragma once

#include "framework/graphics/FRect.h"
#include "framework/graphics/Rect.h"

namespace Vela
{

class TransformMatrix3;

// The destination area of a rotated blit of srcRect placed at (x, y) and turned
// by angle about (centerX, centerY) (relative to the source rectangle), cut to
// the clip rectangle; false when nothing of it is left.
bool RotatedBltBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                      float centerX, float centerY, FRect& bounds);

// Cuts a stretched blit of srcRect into destRect to the clip rectangle:
// clipped is the part of destRect inside the clip, window the matching part of
// the source in doubles; false when the window is empty. The mirrored form
// takes the window from the other side, so clipping on the left removes
// source columns on the right.
bool ClipStretchRects(const Rect& srcRect, const Rect& clip, const Rect& destRect, Rect& clipped,
                      FRect& window);
bool ClipStretchRectsMirror(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                            Rect& clipped, FRect& window);

// Where the corners of the source rectangle of a matrix blit, centred on the origin, land (as
// the rasterizer places them): the pixels the blit can write.
Rect MatrixBltArea(float x, float y, const TransformMatrix3& matrix, const Rect& srcRect);

} // namespace Vela
