/*
 * Fills a rectangle of any size with a frame cut from one source by splitting it into three
 * columns and three rows. The corners are drawn once, while the edges and the middle are repeated
 * to fill the space between. Each repeated group is drawn through its own clipped copy of the
 * context, which cuts the last tile to size and leaves this context's clip alone.
 */
#include "framework/graphics/Graphics.h"

#include "framework/graphics/Image.h"

namespace Vela
{

namespace
{

int32_t TileCount(int32_t length, int32_t tileLength)
{
    // Rounds up so that a partial tile covers the remainder: 25 over tiles of 10 gives 34 / 10 =
    // 3. tileLength must be above zero.
    return (length + tileLength - 1) / tileLength;
}

} // namespace

void Graphics::DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image)
{
    const Rect& s = srcRect;
    const Rect& d = destRect;
    // What the division by three leaves over goes to the middle part: a width of 10 gives edges of
    // 3 and a middle of 4.
    int32_t edgeWidth = s.mWidth / 3;
    int32_t edgeHeight = s.mHeight / 3;
    int32_t midWidth = s.mWidth - 2 * edgeWidth;
    int32_t midHeight = s.mHeight - 2 * edgeHeight;
    // Nothing to tile with: the middle part is empty.
    if (midWidth <= 0 || midHeight <= 0)
        return;
    int32_t rightSrcX = s.mX + midWidth + edgeWidth;
    int32_t bottomSrcY = s.mY + midHeight + edgeHeight;
    int32_t rightX = d.mX + d.mWidth - edgeWidth;
    int32_t bottomY = d.mY + d.mHeight - edgeHeight;

    DrawImage(image, d.mX, d.mY, Rect(s.mX, s.mY, edgeWidth, edgeHeight));
    DrawImage(image, rightX, d.mY, Rect(rightSrcX, s.mY, edgeWidth, edgeHeight));
    DrawImage(image, d.mX, bottomY, Rect(s.mX, bottomSrcY, edgeWidth, edgeHeight));
    DrawImage(image, rightX, bottomY, Rect(rightSrcX, bottomSrcY, edgeWidth, edgeHeight));

    // A destination no larger than its two edges gives a count of zero or less, so the loops below
    // draw nothing and only the corners appear.
    int32_t columns = TileCount(d.mWidth - 2 * edgeWidth, midWidth);
    int32_t rows = TileCount(d.mHeight - 2 * edgeHeight, midHeight);

    Graphics edges(*this);
    edges.ClipRect(d.mX + edgeWidth, d.mY, d.mWidth - 2 * edgeWidth, d.mHeight);
    for (int32_t k = 0; k < columns; ++k)
    {
        int32_t x = d.mX + edgeWidth + k * midWidth;
        edges.DrawImage(image, x, d.mY, Rect(s.mX + edgeWidth, s.mY, midWidth, edgeHeight));
        edges.DrawImage(image, x, bottomY,
                        Rect(s.mX + edgeWidth, bottomSrcY, midWidth, edgeHeight));
    }

    Graphics sides(*this);
    sides.ClipRect(d.mX, d.mY + edgeHeight, d.mWidth, d.mHeight - 2 * edgeHeight);
    for (int32_t k = 0; k < rows; ++k)
    {
        int32_t y = d.mY + edgeHeight + k * midHeight;
        sides.DrawImage(image, d.mX, y, Rect(s.mX, s.mY + edgeHeight, edgeWidth, midHeight));
        sides.DrawImage(image, rightX, y, Rect(rightSrcX, s.mY + edgeHeight, edgeWidth, midHeight));
    }

    Graphics centre(*this);
    centre.ClipRect(d.mX + edgeWidth, d.mY + edgeHeight, d.mWidth - 2 * edgeWidth,
                    d.mHeight - 2 * edgeHeight);
    Rect centreSrc(s.mX + edgeWidth, s.mY + edgeHeight, midWidth, midHeight);
    // The same counts serve the edges and the middle, so their tiles line up.
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i)
            centre.DrawImage(image, d.mX + edgeWidth + i * midWidth,
                             d.mY + edgeHeight + j * midHeight, centreSrc);
}

void Graphics::DrawImageBox(const Rect& destRect, Image* image)
{
    DrawImageBox(Rect(0, 0, image->GetWidth(), image->GetHeight()), destRect, image);
}

} // namespace Vela
