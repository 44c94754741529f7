#pragma once

#include "framework/graphics/Color.h"

#include <cstdint>

namespace Vela
{

// The colour argument of a surface kernel, split once per call. Channels are
// taken from the packed colour, so each lies in 0..255 as in the memory path.
struct SurfaceColor
{
    // Red, green, blue.
    uint32_t mChannel[3] = {255, 255, 255};
    uint32_t mAlpha = 255;
    // (channel x alpha) / 255: the modulation and additive weights.
    uint32_t mWeighted[3] = {255, 255, 255};
    bool mIsWhite = true;

    explicit SurfaceColor(const Color& color)
    {
        const uint32_t packed = color.ToInt();
        mAlpha = packed >> 24;
        for (int c = 0; c < 3; ++c)
        {
            mChannel[c] = (packed >> (16 - 8 * c)) & 0xff;
            mWeighted[c] = mChannel[c] * mAlpha / 255;
        }
        mIsWhite = color == Color::White;
    }
};

} // namespace Vela
