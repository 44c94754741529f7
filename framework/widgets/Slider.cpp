/*
 * Turns pointer drags into a value from 0 to 1 and draws the track and the thumb from it. The
 * thumb's place is not stored: hit tests and drawing compute it from mVal and the current width. A
 * press on the thumb starts a drag, drag events change and report the value, and a release ends
 * the drag and reports the value again.
 */
#include "framework/widgets/Slider.h"

#include "framework/app/CursorType.h"
#include "framework/app/VelaAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/SliderListener.h"

#include <algorithm>

namespace Vela
{

namespace
{

void SetCursorType(int32_t type)
{
    if (gVelaApp != nullptr)
        gVelaApp->SetCursorType(type);
}

} // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int32_t id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

void Slider::SetValue(double value)
{
    mVal = value;
    InvalidateFull();
}

bool Slider::HasTransparencies()
{
    return true;
}

int32_t Slider::ThumbWidth() const
{
    return mThumbImage != nullptr ? mThumbImage->GetWidth() : 0;
}

int32_t Slider::ThumbX() const
{
    // A width of 200, a thumb of 20 and a value of 0.5 give 90. At 1 the thumb ends flush with the
    // right edge.
    return static_cast<int32_t>((mWidth - ThumbWidth()) * mVal);
}

bool Slider::OnThumb(int32_t x) const
{
    const int32_t thumbX = ThumbX();
    return x >= thumbX && x < thumbX + ThumbWidth();
}

void Slider::MouseDown(int32_t x, int32_t /*y*/, int32_t /*clickCode*/)
{
    // A press beside the thumb does nothing.
    if (!OnThumb(x))
        return;
    SetCursorType(CursorType::Drag);
    mDragging = true;
    // Keeps the grabbed point under the pointer: a press at 95 on a thumb at 90 stores 5, and a
    // drag to 131 then gives (131 - 5) / 180 = 0.7.
    mRelX = x - ThumbX();
}

void Slider::MouseMove(int32_t x, int32_t /*y*/)
{
    SetCursorType(OnThumb(x) ? CursorType::Drag : CursorType::Arrow);
}

void Slider::MouseDrag(int32_t x, int32_t /*y*/)
{
    if (!mDragging)
        return;
    const int32_t travel = mWidth - ThumbWidth();
    if (travel <= 0)
        return; // a thumb as wide as the track cannot move
    const double value = std::clamp(static_cast<double>(x - mRelX) / travel, 0.0, 1.0);
    // Dragging on past an end clamps to the same value, so the listener is not called again.
    if (value != mVal)
    {
        mVal = value;
        if (mListener != nullptr)
            mListener->SliderVal(mId, mVal);
        InvalidateFull();
    }
}

void Slider::MouseReleased(int32_t /*x*/, int32_t /*y*/)
{
    mDragging = false;
    SetCursorType(CursorType::Arrow);
    if (mListener != nullptr)
        mListener->SliderVal(mId, mVal);
}

void Slider::MouseLeave()
{
    // A drag may leave the widget, and the drag cursor stays until the release.
    if (!mDragging)
        SetCursorType(CursorType::Arrow);
}

void Slider::Draw(Graphics* g)
{
    const bool colorize = mColorize && mColorizeColor.mAlpha != 255;
    if (colorize)
    {
        g->SetColorizeImages(true);
        g->SetColor(mColorizeColor);
    }

    if (mTrackImage != nullptr)
    {
        const int32_t cell = mTrackImage->GetWidth() / 3;
        const int32_t trackHeight = mTrackImage->GetHeight();
        const int32_t y = (mHeight - trackHeight) / 2;
        g->DrawImage(mTrackImage, 0, y, Rect(0, 0, cell, trackHeight));
        if (cell > 0)
        {
            // The clip is set on a copy, so the right end and the thumb are not cut by it.
            Graphics middle(*g);
            middle.ClipRect(cell, y, mWidth - 2 * cell, trackHeight);
            // Rounds up to fill the gap: width 100 and cell 30 give 69 / 30 = 2 tiles, at 30 and
            // 60, the second clipped at 70.
            const int32_t tiles = (mWidth - cell - 1) / cell;
            for (int32_t i = 0; i < tiles; ++i)
                middle.DrawImage(mTrackImage, cell * (i + 1), y, Rect(cell, 0, cell, trackHeight));
        }
        g->DrawImage(mTrackImage, mWidth - cell, y, Rect(2 * cell, 0, cell, trackHeight));
    }

    if (mThumbImage != nullptr)
        g->DrawImage(mThumbImage, ThumbX(), (mHeight - mThumbImage->GetHeight()) / 2);

    if (colorize)
        g->SetColorizeImages(false);
}

} // namespace Vela
