#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawRecorder.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/KeptDraws.h"

#include <algorithm>
#include <cstring>

namespace Vela
{

namespace
{

int64_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

} // namespace

void Graphics::DrawKept(std::vector<int64_t> key, const Rect& area,
                        const std::function<void()>& draw)
{
    auto* image = dynamic_cast<DDImage*>(mDestImage);
    if (image == nullptr || area.mWidth <= 0 || area.mHeight <= 0)
    {
        draw();
        return;
    }
    // Each draw truncates its own translated place: a pixel more on every side holds them all.
    const int64_t left = int64_t{TranslateX(area.mX)} - 1;
    const int64_t top = int64_t{TranslateY(area.mY)} - 1;
    const int64_t right = int64_t{TranslateX(area.mX + area.mWidth)} + 1;
    const int64_t bottom = int64_t{TranslateY(area.mY + area.mHeight)} + 1;
    const int64_t clipRight = int64_t{mClipRect.mX} + mClipRect.mWidth;
    const int64_t clipBottom = int64_t{mClipRect.mY} + mClipRect.mHeight;
    const int64_t x0 = std::max<int64_t>(left, mClipRect.mX);
    const int64_t y0 = std::max<int64_t>(top, mClipRect.mY);
    const int64_t x1 = std::min(right, clipRight);
    const int64_t y1 = std::min(bottom, clipBottom);
    if (x1 <= x0 || y1 <= y0)
    {
        draw();
        return;
    }
    for (int64_t value :
         {Bits(mTransX), Bits(mTransY), int64_t{mClipRect.mX}, int64_t{mClipRect.mY},
          int64_t{mClipRect.mWidth}, int64_t{mClipRect.mHeight},
          int64_t{mColor.mRed}, int64_t{mColor.mGreen}, int64_t{mColor.mBlue},
          int64_t{mColor.mAlpha}, int64_t{mDrawMode},
          int64_t{mColorizeImages}, int64_t{mFastStretch}, int64_t{mWriteColoredString},
          int64_t{mLinearBlend}, static_cast<int64_t>(reinterpret_cast<intptr_t>(mFont))})
        key.push_back(value);
    const Rect bounds(static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                      static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0));
    KeptDraws::OfThisThread().Draw(image, bounds, key, draw);
}

void Graphics::DrawKept(const std::function<void(Graphics&)>& draw)
{
    auto* image = dynamic_cast<DDImage*>(mDestImage);
    if (image == nullptr || !image->DrawsOnRows())
    {
        draw(*this);
        return;
    }
    DrawRecorder recorder(mDestImage->mWidth, mDestImage->mHeight);
    Graphics taken(*this);
    taken.mDestImage = &recorder;
    draw(taken);
    const Rect area = recorder.Area();
    if (!recorder.Usable() || area.mWidth <= 0 || area.mHeight <= 0)
    {
        draw(*this);
        return;
    }
    bool drawn = false;
    const auto whole = [&]
    {
        drawn = true;
        draw(*this);
    };
    // The band is drawn on a copy clipped to its rows; the state it leaves is the record's.
    const auto band = [&](const Rect& rows)
    {
        Graphics clipped(*this);
        clipped.mClipRect = mClipRect.Intersection(
            Rect(mClipRect.mX, rows.mY, mClipRect.mWidth, rows.mHeight));
        draw(clipped);
    };
    // A part is drawn on a copy clipped to it.
    const auto part = [&](const Rect& pixels)
    {
        Graphics clipped(*this);
        clipped.mClipRect = mClipRect.Intersection(pixels);
        draw(clipped);
    };
    if (recorder.DrawsPixelsApart())
        KeptDraws::OfThisThread().Draw(image, area, recorder.Key(), whole, part, true);
    else if (recorder.DrawsRowsApart())
        KeptDraws::OfThisThread().Draw(image, area, recorder.Key(), whole, band);
    else
        KeptDraws::OfThisThread().Draw(image, area, recorder.Key(), whole);
    if (!drawn)
    {
        Image* dest = mDestImage;
        CopyState(taken);
        mDestImage = dest;
    }
}

} // namespace Vela
