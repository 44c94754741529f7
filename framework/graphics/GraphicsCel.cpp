/*
 * Draws single cels of an image's grid by turning a column and row into a source rectangle and
 * passing it to the matching image draw. Every draw here goes through GetCelRect of this class
 * first, so a cel outside the grid draws nothing.
 */
#include "framework/graphics/Graphics.h"

#include "framework/graphics/Image.h"

namespace Vela
{

bool Graphics::GetCelRect(const Image* image, int32_t column, int32_t row, Rect& celRect)
{
    // On false celRect is left as it was. An image with no rows or no columns refuses every cel.
    if (column < 0 || row < 0 || column >= image->mNumCols || row >= image->mNumRows)
        return false;
    celRect = image->GetCelRect(column, row);
    return true;
}

void Graphics::DrawImageCel(Image* image, int32_t x, int32_t y, int32_t column, int32_t row)
{
    Rect celRect;
    if (GetCelRect(image, column, row, celRect))
        DrawImage(image, x, y, celRect);
}

void Graphics::DrawImageCel(Image* image, int32_t x, int32_t y, int32_t cel)
{
    // Guards the division and remainder below against a zero column count.
    if (image->mNumCols <= 0)
        return;
    // Cels count along each row: with 4 columns, cel 6 is column 2 of row 1. A negative cel gives
    // a negative column or row, which is refused later.
    DrawImageCel(image, x, y, cel % image->mNumCols, cel / image->mNumCols);
}

void Graphics::DrawImageCelF(Image* image, float x, float y, int32_t column, int32_t row,
                             bool mirror)
{
    Rect celRect;
    if (!GetCelRect(image, column, row, celRect))
        return;
    // The mirrored draw takes whole pixels, so 10.7 is drawn at 10; the plain one keeps the
    // fraction.
    if (mirror)
        DrawImageMirror(image, static_cast<int32_t>(x), static_cast<int32_t>(y), celRect, true);
    else
        DrawImageF(image, x, y, celRect);
}

void Graphics::DrawImageRotatedCelF(Image* image, float x, float y, int32_t column, int32_t row,
                                    double angle, float centerX, float centerY)
{
    Rect celRect;
    if (GetCelRect(image, column, row, celRect))
        DrawImageRotatedF(image, x, y, angle, centerX, centerY, &celRect);
}

void Graphics::DrawImageRotatedCel(Image* image, int32_t x, int32_t y, int32_t column, int32_t row,
                                   double angle, int32_t centerX, int32_t centerY)
{
    Rect celRect;
    if (GetCelRect(image, column, row, celRect))
        DrawImageRotated(image, x, y, angle, centerX, centerY, &celRect);
}

void Graphics::DrawImageTransformCel(Image* image, float x, float y, int32_t column, int32_t row,
                                     const Transform& transform)
{
    Rect celRect;
    if (GetCelRect(image, column, row, celRect))
        DrawImageTransform(image, transform, celRect, x, y, true);
}

} // namespace Vela
