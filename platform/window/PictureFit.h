#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace Platform
{

// Where the program's picture shows inside a native window of another size
// (a full-screen window covers the whole display): scaled by one factor both
// ways, centred, black bars beside or above and below it, as the display
// library places a logical size. Output pixel d of the shown part samples
// picture column ((2d + 1) x picture width) / (2 x shown width), the column
// under its centre, and the mouse maps through the same centres, so that it
// lands on the pixel it covers.
struct PictureFit
{
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    // The part of the output the picture covers.
    RECT shown = {0, 0, 0, 0};

    static PictureFit Of(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth,
                         int32_t outputHeight);

    bool IsEmpty() const { return shown.right <= shown.left || shown.bottom <= shown.top; }
    // One output pixel per picture pixel, at the corner.
    bool IsIdentity() const;
    bool operator==(const PictureFit& other) const;

    // The picture column or row sampled by an output column or row (outside
    // 0..size - 1 over a bar).
    int32_t PictureX(int32_t outputX) const;
    int32_t PictureY(int32_t outputY) const;
    POINT ToPicture(POINT output) const { return {PictureX(output.x), PictureY(output.y)}; }
    // The output pixel that samples a picture pixel (its centre's).
    POINT ToOutput(POINT picture) const;
    // The output pixels that sample a part of the picture; empty when none do.
    RECT OutputArea(const RECT& pictureArea) const;
};

} // namespace Platform
