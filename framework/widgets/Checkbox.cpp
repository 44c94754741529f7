/*
 * Flips a checked state, reports it and draws it in one of three ways, chosen by which images and
 * rectangles are set. SetChecked and MouseDown both store the new state before calling the
 * listener, so IsChecked already answers the new value during that call.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/CheckboxListener.h"

namespace Vela
{

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int32_t id,
                   CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage)
{
    mHandCursor = true;
}

// Reports even when the value did not change, so a listener that calls this in its handler needs
// notify false to avoid being called again.
void Checkbox::SetChecked(bool checked, bool notify)
{
    mChecked = checked;
    if (notify && mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    Invalidate();
}

bool Checkbox::IsChecked()
{
    return mChecked;
}

void Checkbox::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    Widget::MouseDown(x, y, clickCode);
    // Every button and click count toggles.
    mChecked = !mChecked;
    if (mListener != nullptr)
        mListener->CheckboxChecked(mId, mChecked);
    Invalidate();
}

void Checkbox::Draw(Graphics* g)
{
    // An alpha of 255 switches the tint off, whatever the other channels hold.
    const bool colorize = mColorize && mColorizeColor.mAlpha != 255;
    if (colorize)
    {
        g->SetColorizeImages(true);
        g->SetColor(mColorizeColor);
    }

    if (mCheckedRect.mWidth == 0 && mCheckedImage != nullptr && mUncheckedImage != nullptr)
    {
        g->DrawImage(mChecked ? mCheckedImage : mUncheckedImage, 0, 0);
    }
    else if (mCheckedRect.mWidth != 0 && mUncheckedImage != nullptr)
    {
        g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
    }
    else if (mCheckedImage == nullptr && mUncheckedImage == nullptr)
    {
        g->SetColor(mOutlineColor);
        g->FillRect(0, 0, mWidth, mHeight);
        g->SetColor(mBkgColor);
        // The inset of one pixel leaves the first fill visible as the outline.
        g->FillRect(1, 1, mWidth - 2, mHeight - 2);
        if (mChecked)
        {
            g->SetColor(mCheckColor);
            g->DrawLine(1, 1, mWidth - 2, mHeight - 2);
            g->DrawLine(mWidth - 1, 1, 1, mHeight - 2);
        }
    }

    if (colorize)
        g->SetColorizeImages(false);
}

} // namespace Vela
