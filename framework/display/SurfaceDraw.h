#pragma once

#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceSource.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

// Drawing on a locked surface: each call picks its kernel once from the
// surface layout, the colour and the source, then runs it. Rectangles that
// reach outside the surface or the source are cut to them first; the callers
// clip already, this only keeps a wrong rectangle from writing outside.
namespace Vela::SurfaceDraw
{

enum class BlitMode
{
    Normal,
    Additive,
    // Plain pixels straight from memory, white only.
    Volatile,
    MirrorNormal,
    MirrorAdditive
};

void FillRect(const SurfaceTarget& target, const SurfaceChannels& channels, const Rect& rect,
              const Color& color, bool additive);
void DrawLine(const SurfaceTarget& target, const SurfaceChannels& channels, double x1, double y1,
              double x2, double y2, const Color& color, bool additive);
void Blt(const SurfaceTarget& target, const SurfaceChannels& channels, const SurfaceSource& source,
         int32_t x, int32_t y, const Rect& srcRect, const Color& color, BlitMode mode);

} // namespace Vela::SurfaceDraw
