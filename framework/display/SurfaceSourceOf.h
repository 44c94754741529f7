#pragma once

#include "framework/display/SurfaceSource.h"

namespace Vela
{

class MemoryImage;
class NativeDisplay;

// A memory image as the source of the cached surface kernels: its
// premultiplied display-format words and the run bytes of the normal
// (alpha classes) or the additive (something to add or not) blits, when the
// kernels walk runs. The source's alpha flags are brought up to date first.
// No words when the caches cannot be made.
SurfaceSource CachedSurfaceSource(MemoryImage& image, NativeDisplay* display, bool additive,
                                  bool withRuns = true);

// A memory image as the source of the volatile kernel: its plain pixels, or
// its palette through the colour indices; no cache is built.
SurfaceSource VolatileSurfaceSource(MemoryImage& image);

} // namespace Vela
