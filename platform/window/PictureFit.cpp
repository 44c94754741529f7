/*
 * Places a picture in an output at its own aspect ratio and converts coordinates between the two.
 * Of computes the shown rectangle, centred between black bars, and the other methods work from
 * that rectangle. PictureX and PictureY go from output to picture by sampling at pixel centres,
 * while ToOutput and OutputArea go the other way with the same rule, so that what is copied and
 * what is reported as covered agree.
 */
#include "platform/window/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace Platform
{
namespace
{
// Integer division in C++ rounds towards zero, which would put offsets just left of the picture at
// index 0. For -3 / 2 the quotient is -1 with a remainder and differing signs, so the result is
// -2.
int64_t FloorDivide(int64_t n, int64_t d)
{
    const int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

int64_t CeilDivide(int64_t n, int64_t d)
{
    return -FloorDivide(-n, d);
}

// Picture index sampled by output offset d of a shown length: the centre's.
int32_t Sample(int64_t d, int32_t picture, int32_t shown)
{
    // With four picture pixels over two, offset 0 gives 1 * 4 / 4 = 1 and offset 1 gives 3. Offset
    // -1 gives -1, which marks it as outside.
    return static_cast<int32_t>(FloorDivide((2 * d + 1) * picture, 2 * int64_t{shown}));
}

// The output offsets [first, last) whose samples lie in [from, to).
void Offsets(int64_t from, int64_t to, int32_t picture, int32_t shown, int64_t* first,
             int64_t* last)
{
    *first = CeilDivide(2 * from * shown - picture, 2 * int64_t{picture});
    *last = CeilDivide(2 * to * shown - picture, 2 * int64_t{picture});
    *first = std::clamp<int64_t>(*first, 0, shown);
    *last = std::clamp<int64_t>(*last, 0, shown);
}
} // namespace

PictureFit PictureFit::Of(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth,
                          int32_t outputHeight)
{
    PictureFit fit;
    fit.pictureWidth = pictureWidth;
    fit.pictureHeight = pictureHeight;
    fit.outputWidth = outputWidth;
    fit.outputHeight = outputHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || outputWidth <= 0 || outputHeight <= 0)
        return fit;
    const double want = static_cast<double>(pictureWidth) / pictureHeight;
    const double have = static_cast<double>(outputWidth) / outputHeight;
    // Nearly equal ratios fill the output, so that rounding leaves no thin bar.
    if (std::fabs(want - have) < 0.0001)
    {
        fit.shown = {0, 0, outputWidth, outputHeight};
    }
    else if (want > have)
    {
        // Wider than the output: bars above and below.
        const double scale = static_cast<double>(outputWidth) / pictureWidth;
        // A 1920 by 800 picture in 1600 by 1200 becomes 666 rows high, from row 267 to 933. An odd
        // remainder gives the lower bar the extra row.
        const int32_t height = static_cast<int32_t>(std::floor(pictureHeight * scale));
        const int32_t top = (outputHeight - height) / 2;
        fit.shown = {0, top, outputWidth, top + height};
    }
    else
    {
        const double scale = static_cast<double>(outputHeight) / pictureHeight;
        const int32_t width = static_cast<int32_t>(std::floor(pictureWidth * scale));
        const int32_t left = (outputWidth - width) / 2;
        fit.shown = {left, 0, left + width, outputHeight};
    }
    return fit;
}

bool PictureFit::IsIdentity() const
{
    return shown.left == 0 && shown.top == 0 && shown.right == pictureWidth &&
           shown.bottom == pictureHeight;
}

bool PictureFit::operator==(const PictureFit& other) const
{
    return pictureWidth == other.pictureWidth && pictureHeight == other.pictureHeight &&
           outputWidth == other.outputWidth && outputHeight == other.outputHeight &&
           shown.left == other.shown.left && shown.top == other.shown.top &&
           shown.right == other.shown.right && shown.bottom == other.shown.bottom;
}

// Columns in the bars give an index below 0 or from pictureWidth up, so callers have to check the
// range.
int32_t PictureFit::PictureX(int32_t outputX) const
{
    if (IsEmpty())
        return outputX;
    return Sample(int64_t{outputX} - shown.left, pictureWidth, shown.right - shown.left);
}

int32_t PictureFit::PictureY(int32_t outputY) const
{
    if (IsEmpty())
        return outputY;
    return Sample(int64_t{outputY} - shown.top, pictureHeight, shown.bottom - shown.top);
}

// Gives the output pixel under the centre of the picture pixel: with two columns over five, column
// 1 goes to 15 / 4 = 3.
POINT PictureFit::ToOutput(POINT picture) const
{
    if (IsEmpty())
        return picture;
    const int64_t width = shown.right - shown.left;
    const int64_t height = shown.bottom - shown.top;
    return {static_cast<LONG>(shown.left +
                              FloorDivide((2 * int64_t{picture.x} + 1) * width, 2 * pictureWidth)),
            static_cast<LONG>(
                shown.top + FloorDivide((2 * int64_t{picture.y} + 1) * height, 2 * pictureHeight))};
}

RECT PictureFit::OutputArea(const RECT& area) const
{
    if (IsEmpty())
        return {0, 0, 0, 0};
    int64_t left = 0;
    int64_t right = 0;
    int64_t top = 0;
    int64_t bottom = 0;
    Offsets(area.left, area.right, pictureWidth, shown.right - shown.left, &left, &right);
    Offsets(area.top, area.bottom, pictureHeight, shown.bottom - shown.top, &top, &bottom);
    // A shrunken picture can skip the area altogether: column 0 of four over two is sampled by no
    // output pixel.
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {static_cast<LONG>(shown.left + left), static_cast<LONG>(shown.top + top),
            static_cast<LONG>(shown.left + right), static_cast<LONG>(shown.top + bottom)};
}

} // namespace Platform
