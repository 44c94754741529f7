/*
 * Paints a dialog's button from a single component image, with the label centred on top. Draw uses
 * the plain ButtonWidget look when there is no image; otherwise it draws the box first, then the
 * label, and a press shifts the drawing origin between or before those two steps.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"

namespace Vela
{

DialogButton::DialogButton(Image* componentImage, int32_t id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    mHandCursor = true;
    mColors = {Color(255, 255, 255), Color(255, 255, 255)};
}

void DialogButton::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    if (mComponentImage == nullptr)
    {
        ButtonWidget::Draw(g);
        return;
    }
    if (!mLabel.empty() && mFont == nullptr)
        mFont = new SysFont(gVelaApp, "SansSerif", 12, 1, false, false, false);

    const bool pressed = IsButtonDown();
    const Rect box(0, 0, mWidth, mHeight);
    if (mNormalRect.mWidth != 0)
    {
        // Disabled wins over pressed, and pressed over hover. A disabled button without a usable
        // disabled rectangle goes through the same pressed and hover choice as an enabled one.
        Rect source = mNormalRect;
        if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0)
            source = mDisabledRect;
        else if (pressed)
            source = mDownRect;
        else if (mIsOver)
            source = mOverRect;
        g->DrawImageBox(source, box, mComponentImage);
        // Only the label shifts: the pressed rectangle shows the press itself.
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
    }
    else
    {
        if (pressed)
            g->Translate(mTranslateX, mTranslateY);
        g->DrawImageBox(box, mComponentImage);
    }

    // Bitmap fonts take the label colour through image colourizing.
    g->SetColorizeImages(true);
    g->SetColor(mIsOver ? GetColor(ColorLabelHilite) : GetColor(ColorLabel));
    if (mFont != nullptr)
    {
        g->SetFont(mFont);
        const int32_t ascent = mFont->GetAscent();
        const int32_t x = (mWidth - mFont->StringWidth(mLabel)) / 2 + mTextOffsetX;
        // With an ascent of 12, a height of 30 and no ascent padding, the baseline is (12 + 30 - 2
        // - 0 - 1) / 2 = 19.
        const int32_t y =
            (ascent + mHeight - ascent / 6 - mFont->GetAscentPadding() - 1) / 2 + mTextOffsetY;
        g->DrawString(mLabel, x, y);
    }
    g->SetColorizeImages(false);
}

} // namespace Vela
