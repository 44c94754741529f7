#pragma once

#include <cstdint>

namespace Vela
{

struct VisibleSpans;

// The source of a surface blit. mWords holds one word per pixel, or one per
// palette entry when mIndices is set. For the cached paths the words are the
// premultiplied display-format values with the alpha on top and mRuns holds
// the matching run bytes; for the volatile path they are plain 0xAARRGGBB.
struct SurfaceSource
{
    const uint32_t* mWords = nullptr;
    const uint8_t* mIndices = nullptr;
    const uint8_t* mRuns = nullptr;
    // The columns of each row with an alpha above 0, when known: normal blits walk only
    // these, as transparent pixels leave the destination alone.
    const VisibleSpans* mSpans = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Some pixel has alpha 0; some pixel has an alpha between 0 and 255.
    bool mHasTrans = false;
    bool mHasAlpha = false;

    bool IsPalettized() const { return mIndices != nullptr; }
};

} // namespace Vela
