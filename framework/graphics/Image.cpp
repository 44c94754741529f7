/*
 * Supplies the default behaviour of an image: its grid of cels, ownership of its animation data
 * and drawing operations that do nothing until a derived class overrides them. DrawRect and
 * FillScanLines are the exceptions, since they are built from FillRect, so overriding FillRect
 * alone makes both of them work.
 */
#include "framework/graphics/Image.h"

namespace Vela
{

Image& Image::Empty()
{
    // Built on the first call and shared by all callers from then on.
    static Image empty;
    return empty;
}

// The animation data is duplicated rather than shared, because each image deletes its own.
Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows),
      mNumCols(other.mNumCols),
      mAnimInfo(other.mAnimInfo ? new AnimInfo(*other.mAnimInfo) : nullptr)
{
}

Image::~Image()
{
    delete mAnimInfo;
}

Rect Image::GetCelRect(int32_t column, int32_t row) const
{
    // Division drops the remainder: an image 100 wide with 3 columns has cels 33 wide, column 2
    // starts at 66 and the last pixel column belongs to none. The column and row are not checked
    // here.
    int32_t celWidth = GetCelWidth();
    int32_t celHeight = GetCelHeight();
    return Rect(column * celWidth, row * celHeight, celWidth, celHeight);
}

void Image::CopyCelInfo(const Image& other)
{
    // The size is not taken over, so the cel size follows from this image's own width and height.
    mNumRows = other.mNumRows;
    mNumCols = other.mNumCols;
    delete mAnimInfo;
    mAnimInfo = other.mAnimInfo ? new AnimInfo(*other.mAnimInfo) : nullptr;
}

bool Image::FillPolygon(const Point*, int32_t, const Rect&, const Color&, int32_t, int32_t, int32_t,
                        int32_t)
{
    return false;
}

void Image::FillRect(const Rect&, const Color&, int32_t) {}

void Image::DrawRect(const Rect& rect, const Color& color, int32_t drawMode)
{
    // An outline of (w + 1) x (h + 1) pixels.
    FillRect(Rect(rect.mX, rect.mY, rect.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(rect.mX, rect.mY + rect.mHeight, rect.mWidth + 1, 1), color, drawMode);
    // The sides leave out both end rows so that no corner is painted twice, which would show with
    // additive or translucent colours. For w 3 and h 2 the rows have 4 pixels each and the sides 1
    // each, 10 in all.
    FillRect(Rect(rect.mX, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
    FillRect(Rect(rect.mX + rect.mWidth, rect.mY + 1, 1, rect.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int32_t) {}

void Image::FillScanLines(const Span* spans, int32_t count, const Color& color, int32_t drawMode)
{
    // Each span is one pixel high and is filled in the order given.
    for (int32_t i = 0; i < count; ++i)
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::Blt(Image*, int32_t, int32_t, const Rect&, const Color&, int32_t) {}

void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int32_t) {}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int32_t,
                       double, float, float)
{
}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int32_t, bool)
{
}

void Image::BltMatrix(Image*, float, float, const TransformMatrix3&, const Rect&, const Color&,
                      int32_t, const Rect&, bool)
{
}

void Image::BltTrianglesTex(Image*, const TriVertex (*)[3], int32_t, const Rect&, const Color&,
                            int32_t, float, float, bool)
{
}

void Image::BltMirror(Image*, int32_t, int32_t, const Rect&, const Color&, int32_t) {}

void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int32_t,
                             bool)
{
}

void Image::BltDualTexture(Image*, int32_t, int32_t, const Rect&, const Color&, int32_t, Image*,
                           float, float, float, float, bool)
{
}

} // namespace Vela
