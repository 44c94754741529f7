#pragma once

#include "framework/display/SurfaceChannels.h"
#include "framework/display/SurfaceColor.h"
#include "framework/display/SurfaceSource.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Vela
{

// Fills and lines: opaque colour, translucent colour, additive.
enum SurfaceShapeKernel
{
    SurfaceShape_Opaque,
    SurfaceShape_Blend,
    SurfaceShape_Additive,
    SurfaceShape_Count
};

enum SurfaceBlitKernel
{
    // Plain pixels blended by their own alpha, for sources that change every frame.
    SurfaceBlit_Volatile,
    // Opaque sources drawn in white, without and with transparent pixels.
    SurfaceBlit_Copy,
    SurfaceBlit_CopyKeyed,
    // Run-length blends, white and modulated, then the same mirrored.
    SurfaceBlit_Runs,
    SurfaceBlit_RunsColored,
    SurfaceBlit_MirrorRuns,
    SurfaceBlit_MirrorRunsColored,
    // Saturating adds, white and modulated, then the same mirrored.
    SurfaceBlit_Add,
    SurfaceBlit_AddColored,
    SurfaceBlit_MirrorAdd,
    SurfaceBlit_MirrorAddColored,
    SurfaceBlit_Count
};

using SurfaceFillFn = void (*)(const SurfaceTarget& target, const SurfaceChannels& channels,
                               const Rect& rect, const SurfaceColor& color);
using SurfaceLineFn = void (*)(const SurfaceTarget& target, const SurfaceChannels& channels,
                               double x1, double y1, double x2, double y2,
                               const SurfaceColor& color);
using SurfaceBlitFn = void (*)(const SurfaceTarget& target, const SurfaceChannels& channels,
                               const SurfaceSource& source, int32_t x, int32_t y,
                               const Rect& srcRect, const SurfaceColor& color);

// Every kernel for one pixel layout; blits by [kernel][0 direct, 1 palettized].
struct SurfaceKernelTable
{
    SurfaceFillFn mFill[SurfaceShape_Count];
    SurfaceLineFn mLine[SurfaceShape_Count];
    SurfaceBlitFn mBlit[SurfaceBlit_Count][2];
    // The processor's rectangle kernel (a SurfaceRowKernel) that draws a
    // direct source of each blit in one call, without going through mBlit;
    // -1 where the blit has only its template.
    int8_t mRect[SurfaceBlit_Count];
    // The blits walk the source's run bytes; without, each pixel is classed alone.
    bool mReadsRuns;
    // The layout and how it is drawn, as benchmarks and reports name it.
    const char* mName;
};

// The kernels for a surface as the display describes it: compiled for the
// layout where it is 565, 555 or 8-8-8 RGB, read per call for other 16- and
// 32-bit layouts; null when there is nothing to draw with (another depth, a
// channel wider than 8 bits, masks that differ from the display's, a pitch
// that does not hold whole pixels).
const SurfaceKernelTable* FindSurfaceKernels(const SurfaceTarget& target,
                                             const SurfaceChannels& channels);
// Always the per-call layout kernels (null under the same conditions).
const SurfaceKernelTable* FindGenericSurfaceKernels(const SurfaceTarget& target,
                                                    const SurfaceChannels& channels);

} // namespace Vela
