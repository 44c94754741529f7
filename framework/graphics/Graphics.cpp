/*
 * Moves rectangles and lines by the translation and cuts them to the clip before the destination
 * image sees them, while text goes to the font untranslated, along with this context and its clip.
 * The clip is held in the image's own coordinates, so a later Translate does not move it. Saving,
 * restoring and copying a context handle only its GraphicsState part.
 */
#include "framework/graphics/Graphics.h"

#include "framework/fonts/Font.h"
#include "framework/graphics/Image.h"

#include <cmath>
#include <utility>

namespace Vela
{

Graphics::Graphics(Image* destImage)
{
    mDestImage = destImage != nullptr ? destImage : &Image::Empty();
    mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

Graphics::Graphics(const Graphics& other) : GraphicsState()
{
    CopyState(other);
}

Graphics::~Graphics() = default;

Graphics* Graphics::Create() const
{
    return new Graphics(*this);
}

void Graphics::PushState()
{
    mStateStack.push_back(*this);
}

// A pop without a matching push changes nothing.
void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    CopyState(mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::Translate(int32_t x, int32_t y)
{
    mTransX += x;
    mTransY += y;
}

void Graphics::ClipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    mClipRect = mClipRect.Intersection(Rect(TranslateX(x), TranslateY(y), width, height));
}

bool Graphics::ClipsAwayRows(int64_t top, int64_t bottom) const
{
    if (std::isnan(mTransY))
        return false;
    // A row to spare on each side for the truncation of a translated place.
    const double first = std::floor(static_cast<double>(mTransY) + static_cast<double>(top)) - 1;
    const double end = std::ceil(static_cast<double>(mTransY) + static_cast<double>(bottom)) + 1;
    // The spare row makes the answer err towards false. Untranslated rows [10, 12) give an end of
    // 13, so a clip starting at row 13 counts as missing them, but one starting at 12 does not.
    return end <= mClipRect.mY ||
           first >= static_cast<double>(mClipRect.mY) + static_cast<double>(mClipRect.mHeight);
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (mColor.mAlpha == 0)
        return;
    Rect rect = Rect(TranslateX(x), TranslateY(y), width, height).Intersection(mClipRect);
    mDestImage->FillRect(rect, mColor, mDrawMode);
}

void Graphics::DrawRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (mColor.mAlpha == 0)
        return;
    // Held in 64 bits so that adding the size and 1 below cannot overflow.
    int64_t left = TranslateX(x);
    int64_t top = TranslateY(y);
    const Rect& clip = mClipRect;
    // A negative size is not inside: its right edge would fall left of it.
    bool inside = width >= 0 && height >= 0 && left >= clip.mX && top >= clip.mY &&
                  left + width + 1 <= int64_t{clip.mX} + clip.mWidth &&
                  top + height + 1 <= int64_t{clip.mY} + clip.mHeight;
    if (inside)
    {
        mDestImage->DrawRect(
            Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), width, height), mColor,
            mDrawMode);
        return;
    }
    // Cutting the outline's rectangle to the clip would draw edges where the clip ends, so each
    // side is filled and clipped by itself. With width 4 and height 3, rows 0 and 3 take the
    // corners and the sides fill rows 1 and 2, so a translucent corner is not blended twice.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawLine(int32_t startX, int32_t startY, int32_t endX, int32_t endY)
{
    double x1 = mTransX + startX;
    double y1 = mTransY + startY;
    double x2 = mTransX + endX;
    double y2 = mTransY + endY;
    const double left = mClipRect.mX;
    const double top = mClipRect.mY;
    const double right = static_cast<double>(mClipRect.mX) + mClipRect.mWidth;
    const double bottom = static_cast<double>(mClipRect.mY) + mClipRect.mHeight;

    // Ends land on the first and last pixel columns and rows inside the clip.
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 < left)
    {
        if (x2 < left)
            return;
        // x1 < left <= x2 here, so the divisor is above zero. y1 must move before x1, since the
        // slope needs the old x1.
        y1 += (y2 - y1) / (x2 - x1) * (left - x1);
        x1 = left;
    }
    if (x2 >= right)
    {
        if (x1 >= right)
            return;
        double last = right - 1;
        // With right at 100, a line from (90, 0) to (110, 20) ends at x 99, and y2 becomes 20 + 1
        // * (99 - 110) = 9.
        y2 += (y2 - y1) / (x2 - x1) * (last - x2);
        x2 = last;
    }

    // The same two cuts again with the axes exchanged, working on the ends the first pass left.
    if (y1 > y2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 < top)
    {
        if (y2 < top)
            return;
        x1 += (x2 - x1) / (y2 - y1) * (top - y1);
        y1 = top;
    }
    if (y2 >= bottom)
    {
        if (y1 >= bottom)
            return;
        double last = bottom - 1;
        x2 += (x2 - x1) / (y2 - y1) * (last - y2);
        y2 = last;
    }

    mDestImage->DrawLine(x1, y1, x2, y2, mColor, mDrawMode);
}

void Graphics::DrawString(const std::string& text, int32_t x, int32_t y)
{
    if (mFont != nullptr)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

} // namespace Vela
