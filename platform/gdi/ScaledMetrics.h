#pragma once

#include "platform/gdi/DesignMetrics.h"

#include <cstdint>

namespace Gdi
{
// A typeface's measures at one requested size, in whole pixels except the scale itself.
struct ScaledMetrics
{
    // Pixels per em in 26.6 fixed point, always whole pixels: the font files ask the
    // rasteriser to round them, so the metrics do too.
    int32_t emHeight26 = 0;
    int32_t emWidth26 = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t height = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t averageCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t underlineOffset = 0; // first underline row below the baseline
    int32_t underlineThickness = 1;
    int32_t strikeoutOffset = 0; // first strike-out row above the baseline
    int32_t strikeoutThickness = 1;

    // A negative height asks for that character (em) height, a positive one for that cell
    // height (ascent + descent), zero for the default size; width 0 keeps the natural
    // proportions, any other asks for that average character width.
    static ScaledMetrics Compute(const DesignMetrics& design, int32_t requestedHeight,
                                 int32_t requestedWidth);
};
} // namespace Gdi
