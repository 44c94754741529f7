#pragma once

#include <cstdint>

namespace Gdi
{
// A typeface's own measures, in font units.
struct DesignMetrics
{
    int32_t unitsPerEm = 2048;
    int32_t ascender = 0;  // above the baseline, positive
    int32_t descender = 0; // below the baseline, positive
    int32_t lineGap = 0;
    int32_t averageCharWidth = 0;
    int32_t maxAdvanceWidth = 0;
    int32_t underlinePosition = 0; // centre of the line, negative below the baseline
    int32_t underlineThickness = 0;
    int32_t strikeoutPosition = 0; // top of the stroke above the baseline
    int32_t strikeoutSize = 0;
};
} // namespace Gdi
