#pragma once

#include "platform/desktop/ChangedRows.h"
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
//
// Into a 32-bit window the copier keeps the picture pixels it last showed there (or reads
// them back from the window when it holds them unconverted), so that a frame that changed in
// places is compared with those and written, scaled or not, only where it changed.
class PictureCopier
{
public:
    // Fills output rectangle area (output coordinates, inside the output) with
    // what the fit shows there of the picture whose top-left pixel is source
    // pixel origin. Sources are 16 or 32 bits; outputs 16, 24 or 32 bits.
    // Bits outside the output's channels are left to what is quickest. Returns the part of
    // the area written: pixels that already show what they would get may be left alone, as
    // the copier remembers what it wrote into an output; the output keeps that until Forget.
    // Over the picture's edges the part may reach a little beyond the area, where an output
    // pixel shows a picture pixel that a pixel of the area shows too. Asked for whole (what
    // the output showed was lost: another window lay over it), every pixel of the area is
    // written, changed or not. Rows, when given, hold every source pixel that can have changed
    // since the last copy (source coordinates): the others are not compared.
    RECT Copy(const PixelRows& source, POINT origin, const PictureFit& fit, const PixelRows& output,
              const RECT& area, bool whole = false, const ChangedRows* rows = nullptr);
    // The pieces of the part the last copy wrote: a few rectangles that hold every pixel it
    // wrote, for a window shown piece by piece.
    const std::vector<RECT>& WrittenParts() const { return mParts; }

    // The output may no longer show what the copier last wrote there (another writer, new
    // memory): the next copy compares with what it holds.
    void Forget();

private:
    // What the kept pixels were shown as; any difference makes them unknown.
    struct Shown
    {
        const uint8_t* bits = nullptr;
        int32_t pitch = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t alpha = 0;
        int32_t sourceBits = 0;
        uint32_t sourceRed = 0;
        POINT origin = {0, 0};
        PictureFit fit;
        bool operator==(const Shown& other) const;
    };

    void MapColumns(const PixelRows& source, POINT origin, const PictureFit& fit);
    // The first output column and row of every picture column and row (one more at the end).
    void MapFootprints(const PictureFit& fit);
    // Compares the part of the picture under area with the kept pixels, or with the output's
    // own when it holds them unconverted, and writes the output where they differ.
    RECT CopyChanges(const PixelRows& source, POINT origin, const PictureFit& fit,
                     const PixelRows& output, const RECT& area, bool inOutput,
                     const ChangedRows* rows);
    void NotePart(const RECT& part);

    // Source column of every output column, -1 where none shows.
    std::vector<int32_t> mColumns;
    // The groups of the map a vector stretch reads from a few neighbouring pixels, for a row
    // as long as the picture reaches in the source (StretchMap).
    std::vector<int32_t> mGroupFirst;
    std::vector<int32_t> mGroupOffsets;
    PictureFit mColumnsFit;
    int32_t mColumnsOrigin = 0;
    int32_t mColumnsSourceWidth = -1;
    std::vector<int32_t> mFirstColumn;
    std::vector<int32_t> mFirstRow;
    PictureFit mFootprintsFit;
    // A 16-bit source row widened to 32 bits, kept between calls.
    std::vector<uint32_t> mWideRow;
    // The picture's pixels, row by row in the source's layout, as the output last showed them
    // (known while mKnown).
    std::vector<uint8_t> mKept;
    Shown mShown;
    bool mKnown = false;
    std::vector<RECT> mParts;
};

} // namespace Platform
