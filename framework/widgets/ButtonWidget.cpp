/*
 * Turns mouse events into listener calls and redraw requests, and draws the button from the state
 * they leave behind. Update moves mOverAlpha, which the enter and leave handlers reset and the
 * image style reads as the strength of the over picture. Draw settles the pressed look and the
 * label position once, then passes them to either the image style or the plain style. The listener
 * may be null.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/app/VelaAppBase.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vela
{

namespace
{

const Color kFace(212, 212, 212);
const Color kLight(255, 255, 255);
const Color kDark(0, 0, 0);
const Color kShadow(132, 132, 132);

} // namespace

ButtonWidget::ButtonWidget(int32_t id, ButtonListener* listener)
    : mId(id), mButtonListener(listener)
{
    mTranslucent = true;
    // Normal and hilite labels start out equal, so hovering alone asks for no redraw until a
    // colour or an over picture is set.
    mColors = {Color(0, 0, 0), Color(0, 0, 0)};
}

ButtonWidget::~ButtonWidget()
{
    delete mFont;
}

// A rectangle with a width counts as a picture even when the image is null, since it is cut from
// mButtonImage.
bool ButtonWidget::HaveButtonImage(Image* image, const Rect& rect) const
{
    return image != nullptr || rect.mWidth != 0;
}

// The image argument matters only while the rectangle has width 0; otherwise the piece comes from
// mButtonImage, and without one nothing is drawn.
void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& rect, int32_t x,
                                   int32_t y)
{
    if (rect.mWidth == 0)
    {
        if (image != nullptr)
            g->DrawImage(image, x, y);
    }
    else if (mButtonImage != nullptr)
    {
        g->DrawImage(mButtonImage, x, y, rect);
    }
}

// Null drops the font; Draw then makes a default one as soon as there is a label to show.
void ButtonWidget::SetFont(Font* font)
{
    delete mFont;
    mFont = font != nullptr ? font->Duplicate() : nullptr;
}

// A held button counts as up while the pointer is off it, and as down again when the pointer
// returns.
bool ButtonWidget::IsButtonDown()
{
    return mIsDown && mIsOver && !mDisabled;
}

// A held button is included because IsButtonDown changes as the pointer crosses its edge.
bool ButtonWidget::LookChangesWhenOver() const
{
    return mIsDown || HaveButtonImage(mOverImage, mOverRect) ||
           GetColor(ColorLabelHilite) != GetColor(ColorLabel);
}

void ButtonWidget::Update()
{
    Widget::Update();
    if (mIsDown && mIsOver && mButtonListener != nullptr)
        mButtonListener->ButtonDownTick(mId);

    // The fade-out waits until the button is neither held nor hovered. With a speed of 0.25 a full
    // picture goes through 0.75, 0.5 and 0.25 to 0 in four updates.
    if (!mIsDown && !mIsOver && mOverAlpha > 0)
    {
        if (mOverAlphaSpeed > 0)
            mOverAlpha = std::max(0.0, mOverAlpha - mOverAlphaSpeed);
        else
            mOverAlpha = 0;
        Invalidate();
    }
    else if (mIsOver && mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1)
    {
        // Stopping at exactly 1 also ends the redraws, as the branch asks for less than 1.
        mOverAlpha = std::min(1.0, mOverAlpha + mOverAlphaFadeInSpeed);
        Invalidate();
    }
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(mDisabledImage, mDisabledRect))
        Invalidate();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in the over picture shows at full strength at once. A value left from a
    // fade-out would make DrawImageStyle blend it instead.
    if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    if (LookChangesWhenOver())
        Invalidate();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave()
{
    if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
        mOverAlpha = 0;
    else if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
        mOverAlpha = 1; // a pointer that passed quickly still sees the fade-out
    if (LookChangesWhenOver())
        Invalidate();
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(int32_t x, int32_t y)
{
    if (mButtonListener != nullptr)
        mButtonListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    Widget::MouseDown(x, y, clickCode);
    // The listener's default for this call forwards to ButtonPress, so a listener that ignores the
    // click code can override that one alone.
    if (mButtonListener != nullptr)
        mButtonListener->ButtonPressWithCount(mId, clickCode);
    Invalidate();
}

// A release is not reported either while the manager lacks the focus. The redraw comes in both
// cases, to drop the pressed look.
void ButtonWidget::MouseReleased(int32_t /*x*/, int32_t /*y*/)
{
    // A release outside the button completes nothing.
    if (mIsOver && mWidgetManager != nullptr && mWidgetManager->mHasFocus &&
        mButtonListener != nullptr)
        mButtonListener->ButtonDepress(mId);
    Invalidate();
}

void ButtonWidget::GetLabelPosition(int32_t& x, int32_t& y) const
{
    x = 0;
    y = 0;
    if (mFont == nullptr)
        return;
    // With a button 100 wide and a label 40 wide, x is 30 when centred and 60 when right-aligned.
    const int32_t labelWidth = mFont->StringWidth(mLabel);
    if (mLabelJustify == 0)
        x = (mWidth - labelWidth) / 2;
    else if (mLabelJustify == 1)
        x = mWidth - labelWidth;
    const int32_t ascent = mFont->GetAscent();
    // This is the baseline, not the top of the text: a height of 24 and an ascent of 12 give (12 +
    // 24 - 2 - 1) / 2 = 16.
    y = (ascent + mHeight - ascent / 6 - 1) / 2;
}

void ButtonWidget::DrawLabel(Graphics* g, const Color& color, int32_t x, int32_t y)
{
    if (mLabel.empty())
        return;
    g->SetColor(color);
    g->DrawString(mLabel, x, y);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (mBtnNoDraw)
        return;
    // Has to come before GetLabelPosition, which answers 0, 0 without a font.
    if (!mLabel.empty() && mFont == nullptr)
        mFont = new SysFont(gVelaApp, "SansSerif", 10, 0, false, false, false);

    // The comparison works as an exclusive or: an inverted button looks pressed at rest and raised
    // while held.
    const bool pressed = IsButtonDown() != mInverted;
    int32_t textX;
    int32_t textY;
    GetLabelPosition(textX, textY);
    g->SetFont(mFont);

    // An over or disabled image alone does not select the image style.
    if (mButtonImage != nullptr || mDownImage != nullptr)
        DrawImageStyle(g, pressed, textX, textY);
    else
        DrawPlainStyle(g, pressed, textX, textY);
}

void ButtonWidget::DrawImageStyle(Graphics* g, bool pressed, int32_t textX, int32_t textY)
{
    if (mColorize)
    {
        g->SetColorizeImages(true);
        g->SetColor(mColorizeColor);
    }

    const bool haveNormal = HaveButtonImage(mButtonImage, mNormalRect);
    const bool haveOver = HaveButtonImage(mOverImage, mOverRect);
    if (!pressed)
    {
        // A disabled picture wins over fading and hovering.
        if (mDisabled && HaveButtonImage(mDisabledImage, mDisabledRect))
        {
            DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
        }
        else if (mOverAlpha > 0 && haveOver)
        {
            // The normal picture goes underneath so that the over picture blends into it; an over
            // alpha of 0.5 becomes a colour alpha of 127.
            if (haveNormal)
                DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int32_t>(mOverAlpha * 255)));
            DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
            g->SetColorizeImages(false);
        }
        else if ((mIsOver || mIsDown) && haveOver)
        {
            DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
        }
        else if (haveNormal)
        {
            DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
        }
        DrawLabel(g, mIsOver ? GetColor(ColorLabelHilite) : GetColor(ColorLabel),
                  mLabelOffsetX + textX, mLabelOffsetY + textY);
    }
    else
    {
        // Without a down picture the over or normal one is shifted one pixel right and down to
        // look pushed in. The label shifts in either case.
        if (HaveButtonImage(mDownImage, mDownRect))
            DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
        else if (haveOver)
            DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
        else if (haveNormal)
            DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
        DrawLabel(g, GetColor(ColorLabelHilite), mLabelOffsetX + textX + 1,
                  mLabelOffsetY + textY + 1);
    }

    if (mColorize)
        g->SetColorizeImages(false);
}

void ButtonWidget::DrawPlainStyle(Graphics* g, bool pressed, int32_t textX, int32_t textY)
{
    const int32_t w = mWidth;
    const int32_t h = mHeight;
    if (!mFrameNoDraw)
    {
        g->SetColor(kFace);
        g->FillRect(0, 0, w, h);
    }
    if (!pressed)
    {
        if (!mFrameNoDraw)
        {
            // The light edges stop one pixel short, which leaves the top right and bottom left
            // corners to the dark edges. The shadow runs just inside the dark ones.
            g->SetColor(kLight);
            g->FillRect(0, 0, w - 1, 1);
            g->FillRect(0, 0, 1, h - 1);
            g->SetColor(kDark);
            g->FillRect(0, h - 1, w, 1);
            g->FillRect(w - 1, 0, 1, h);
            g->SetColor(kShadow);
            g->FillRect(1, h - 2, w - 2, 1);
            g->FillRect(w - 2, 1, 1, h - 2);
        }
        DrawLabel(g, mIsOver ? GetColor(ColorLabelHilite) : GetColor(ColorLabel),
                  mLabelOffsetX + textX, mLabelOffsetY + textY);
    }
    else
    {
        if (!mFrameNoDraw)
        {
            // Light and dark trade sides and the shadow moves to the top left, so the box looks
            // sunken.
            g->SetColor(kDark);
            g->FillRect(0, 0, w - 1, 1);
            g->FillRect(0, 0, 1, h - 1);
            g->SetColor(kLight);
            g->FillRect(0, h - 1, w, 1);
            g->FillRect(w - 1, 0, 1, h);
            g->SetColor(kShadow);
            g->FillRect(1, 1, w - 3, 1);
            g->FillRect(1, 1, 1, h - 3);
        }
        // Without an entry 2 the table answers opaque black.
        DrawLabel(g, GetColor(ColorLabelPressed), mLabelOffsetX + textX + 1,
                  mLabelOffsetY + textY + 1);
    }
}

} // namespace Vela
