#pragma once

#include "framework/graphics/FRect.h"
#include "framework/graphics/Rect.h"

namespace Vela
{

// The destination area of a rotated blit of srcRect placed at (x, y) and turned
// by angle about (centerX, centerY) (relative to the source rectangle), cut to
// the clip rectangle; false when nothing of it is left.
bool RotatedBltBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                      float centerX, float centerY, FRect& bounds);

} // namespace Vela
