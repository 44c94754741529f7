#pragma once

#include "platform/desktop/PixelRows.h"
#include "platform/window/PictureFit.h"

#include <cstdint>
#include <vector>

namespace Platform
{

// Puts part of the screen's picture into a native window's pixels in one pass:
// the pixel format changed, the picture scaled to the window by the nearest
// pixel (PictureFit), whatever lies outside the picture black. Channels
// narrower than 8 bits widen by repeating their top bits, as the screen's
// readers do. The column map of a scaled picture is kept between calls, so
// that a present allocates nothing while the sizes stay.
class PictureCopier
{
public:
    // Fills output rectangle area (output coordinates, inside the output) with
    // what the fit shows there of the picture whose top-left pixel is source
    // pixel origin. Sources are 16 or 32 bits; outputs 16, 24 or 32 bits.
    // Bits outside the output's channels are left to what is quickest. Returns the part of
    // the area written: pixels that already show what they would get may be left alone, as
    // the copier remembers what it wrote into an output; the output keeps that until Forget.
    RECT Copy(const PixelRows& source, POINT origin, const PictureFit& fit, const PixelRows& output,
              const RECT& area);

    // The output may no longer show what the copier last wrote there (another writer, new
    // memory): the next copy compares with what it holds.
    void Forget();

private:
    // The 16-bit pixels last widened into all of the output, or null while they are not known
    // (a whole copy makes them known again: *fresh then, and to be filled).
    uint16_t* ShownPixels(const PixelRows& output, bool is565, const RECT& area, bool* fresh);
    void MapColumns(const PixelRows& source, POINT origin, const PictureFit& fit);

    // Source column of every output column, -1 where none shows.
    std::vector<int32_t> mColumns;
    PictureFit mColumnsFit;
    int32_t mColumnsOrigin = 0;
    int32_t mColumnsSourceWidth = -1;
    // A 16-bit source row widened to 32 bits, kept between calls.
    std::vector<uint32_t> mWideRow;
    // The 16-bit pixels an unscaled output was last widened from, row by row, and the output
    // they belong to (none while mShownBits is null).
    std::vector<uint16_t> mShown;
    const uint8_t* mShownBits = nullptr;
    int32_t mShownPitch = 0;
    int32_t mShownWidth = 0;
    int32_t mShownHeight = 0;
    uint32_t mShownAlpha = 0;
    bool mShown565 = false;
};

} // namespace Platform
