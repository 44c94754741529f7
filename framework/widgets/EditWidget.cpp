/*
 * Keeps the text, cursor, selection anchor and scroll position of a one-line field and handles its
 * fonts, mouse, focus, blinking and painting. Positions are character indexes into mString, while
 * drawing and hit tests measure the display string; both have the same length, so one index fits
 * either. The mouse handlers set the cursor through GetCharAt and then call FocusCursor, which
 * adjusts mLeftPos. Draw derives the text, cursor and selection band from those three positions.
 */
#include "framework/widgets/EditWidget.h"

#include "framework/app/CursorType.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cstdlib>

namespace Vela
{

namespace
{

// Space left of the text and right of it; both sides together are the 8 pixels that FocusCursor
// subtracts from the width, so the two must change together.
constexpr int32_t kMargin = 4;

} // namespace

EditWidget::EditWidget(int32_t id, EditListener* listener) : mId(id), mEditListener(listener)
{
    // The order follows EditColor: background, outline, text, hilite, hilite text.
    mColors = {Color(0, 0, 0), Color(255, 255, 255), Color(255, 255, 255), Color(255, 255, 255),
               Color(0, 0, 0)};
}

EditWidget::~EditWidget()
{
    delete mFont;
    ClearWidthCheckFonts();
}

Font* EditWidget::GetFont()
{
    if (mFont == nullptr)
        mFont = new SysFont(gVelaApp, "SansSerif", 10, 0, false, false, false);
    return mFont;
}

// Without a password character this returns mString itself, so the reference follows later edits.
// The password form is rebuilt on each call and has one mask character per real one.
const std::string& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mString;
    mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

int32_t EditWidget::DisplayWidth(int32_t count)
{
    const std::string& display = GetDisplayString();
    count = std::clamp(count, 0, static_cast<int32_t>(display.size()));
    return GetFont()->StringWidth(display.substr(0, count));
}

bool EditWidget::IsPartOfWord(char character)
{
    const unsigned char c = static_cast<unsigned char>(character);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Tests each visible character against its midpoint plus 5, which takes in the left margin. With
// mLeftPos 0 and characters 10 pixels wide the thresholds are 10, 20 and 30, so x = 22 gives index
// 2.
int32_t EditWidget::GetCharAt(int32_t x, int32_t /*y*/)
{
    const std::string& display = GetDisplayString();
    Font* font = GetFont();
    int32_t result = 0;
    const int32_t length = static_cast<int32_t>(display.size());
    for (int32_t i = mLeftPos; i < length; ++i)
    {
        const int32_t before = font->StringWidth(display.substr(mLeftPos, i - mLeftPos));
        const int32_t through = font->StringWidth(display.substr(mLeftPos, i - mLeftPos + 1));
        if (x >= (before + through) / 2 + 5)
            result = i + 1;
    }
    return result;
}

void EditWidget::FocusCursor(bool bigJump)
{
    const int32_t step = bigJump ? 10 : 1;
    while (mCursorPos < mLeftPos)
    {
        mLeftPos = std::max(0, mLeftPos - step);
        Invalidate();
    }
    // Scrolling right needs text widths, so it waits until a font exists; scrolling left above
    // works on indexes alone.
    if (mFont == nullptr)
        return;
    const int32_t last = static_cast<int32_t>(GetDisplayString().size()) - 1;
    // At width 100 the text has 92 pixels. With 10-pixel characters, a cursor at 12 and mLeftPos
    // 0, the distance 120 is too wide; a big jump moves mLeftPos to 10, the distance becomes 20
    // and the loop ends.
    while (mWidth >= 9 && DisplayWidth(mCursorPos) - DisplayWidth(mLeftPos) >= mWidth - 8)
    {
        // Never past the cursor or the last character: a character wider than
        // the field would otherwise never let the loop end.
        const int32_t next = std::min({mLeftPos + step, mCursorPos, last});
        if (next <= mLeftPos)
            break;
        mLeftPos = next;
        Invalidate();
    }
}

void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    delete mFont;
    mFont = font != nullptr ? font->Duplicate() : nullptr;
    // Earlier width-check fonts go even when no new one is passed, so extra ones must be added
    // after this call.
    ClearWidthCheckFonts();
    if (widthCheckFont != nullptr)
        AddWidthCheckFont(widthCheckFont, -1);
}

void EditWidget::AddWidthCheckFont(Font* font, int32_t maxPixels)
{
    mWidthCheckList.push_back({font->Duplicate(), maxPixels});
}

void EditWidget::ClearWidthCheckFonts()
{
    for (WidthCheck& check : mWidthCheckList)
        delete check.mFont;
    mWidthCheckList.clear();
}

// Cuts characters off the end of the real text, not the password form, until it fits. With several
// check fonts each trims what the previous one left, so the text ends up fitting them all.
void EditWidget::EnforceWidthLimit()
{
    if (mMaxPixels <= 0 && mWidthCheckList.empty())
        return;
    if (mWidthCheckList.empty())
    {
        Font* font = GetFont();
        while (!mString.empty() && font->StringWidth(mString) > mMaxPixels)
            mString.pop_back();
        return;
    }
    for (const WidthCheck& check : mWidthCheckList)
    {
        // A positive width of the entry's own takes precedence over the field's maximum; if
        // neither is positive, the entry sets no limit.
        const int32_t limit = check.mWidth > 0 ? check.mWidth : mMaxPixels;
        if (limit <= 0)
            continue;
        while (!mString.empty() && check.mFont->StringWidth(mString) > limit)
            mString.pop_back();
    }
}

void EditWidget::SetText(const std::string& text, bool leftPosToZero)
{
    mString = text;
    mCursorPos = static_cast<int32_t>(mString.size());
    // Anchor 0 with the cursor at the end selects everything; for an empty text the two coincide,
    // which HasSelection counts as no selection. Limits, listener and undo state are not consulted
    // here.
    mHilitePos = 0;
    if (leftPosToZero)
    {
        mLeftPos = 0;
        Invalidate();
    }
    else
    {
        FocusCursor(true);
        Invalidate();
    }
}

void EditWidget::Invalidate()
{
    // A see-through field also repaints what lies below it.
    if (GetColor(ColorBackground).mAlpha == 255)
        Widget::Invalidate();
    else
        InvalidateFull();
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    // The test is "greater than", so with the default delay of 40 the cursor toggles on every 41st
    // update while focused.
    if (++mBlinkAcc > mBlinkDelay)
    {
        Invalidate();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

void EditWidget::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Widget::Resize(x, y, width, height);
    // A narrower field may have left the cursor outside the visible part.
    FocusCursor(false);
}

bool EditWidget::WantsFocus()
{
    return true;
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mShowingCursor = true;
    mBlinkAcc = 0;
    Invalidate();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    mShowingCursor = false;
    Invalidate();
}

void EditWidget::MouseEnter()
{
    if (gVelaApp != nullptr)
        gVelaApp->SetCursorType(CursorType::Text);
}

void EditWidget::MouseLeave()
{
    if (gVelaApp != nullptr)
        gVelaApp->SetCursorType(CursorType::Arrow);
}

void EditWidget::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    Widget::MouseDown(x, y, clickCode);
    // A press drops the old selection; the new cursor position becomes the anchor if a drag
    // follows.
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);

    const std::string& display = GetDisplayString();
    const int32_t length = static_cast<int32_t>(display.size());
    // A double click selects the word under the pointer.
    if (clickCode > 1 && mCursorPos < length)
    {
        // The anchor walks back to the start of the word and the cursor on to its last character,
        // then one past it. In "one two" with index 4 the anchor stays at 4 and the cursor goes to
        // 6, then 7, selecting "two".
        mHilitePos = mCursorPos;
        while (mHilitePos > 0 && IsPartOfWord(display[mHilitePos - 1]))
            --mHilitePos;
        while (mCursorPos < length - 1 && IsPartOfWord(display[mCursorPos + 1]))
            ++mCursorPos;
        if (mCursorPos < length)
            ++mCursorPos;
    }
    Invalidate();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int32_t x, int32_t y)
{
    // Only the first drag after a press plants the anchor; later ones move just the cursor end.
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    Invalidate();
    FocusCursor(false);
}

void EditWidget::MouseUp(int32_t x, int32_t y, int32_t clickCode)
{
    Widget::MouseUp(x, y, clickCode);
    // An anchor equal to the cursor selects nothing, but the arrow keys test only for -1 and would
    // otherwise treat it as a selection to collapse.
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
}

void EditWidget::Draw(Graphics* g)
{
    Font* font = GetFont();
    const std::string& display = GetDisplayString();
    // The text may have become shorter than mLeftPos; substr throws for a start beyond the end, so
    // the start is capped.
    const std::string visible = display.substr(std::min<size_t>(mLeftPos, display.size()));
    const int32_t fontHeight = font->GetHeight();
    const int32_t top = (mHeight - fontHeight) / 2;
    const int32_t textY = top + font->GetAscent();

    Graphics textGraphics(*g);
    textGraphics.SetFont(font);
    textGraphics.ClipRect(kMargin, 0, mWidth - 2 * kMargin, mHeight);
    textGraphics.SetColor(GetColor(ColorText));
    textGraphics.DrawString(visible, kMargin, textY);

    const int32_t leftWidth = DisplayWidth(mLeftPos);
    int32_t cursorX = DisplayWidth(mCursorPos) - leftWidth;
    // Without a selection the cursor is a band 2 pixels wide. At cursorX 30 the other edge is 32;
    // in the hidden phase cursorX also becomes 32 and the band vanishes. With a selection, the
    // blink only moves the cursor's edge by 2 pixels.
    int32_t otherX = cursorX + 2;
    if (HasSelection())
        otherX = DisplayWidth(mHilitePos) - leftWidth;
    // A hidden cursor has no width.
    if (!mShowingCursor)
        cursorX += 2;
    const int32_t limit = std::max(0, mWidth - 2 * kMargin);
    cursorX = std::clamp(cursorX, 0, limit);
    otherX = std::clamp(otherX, 0, limit);

    Graphics bandGraphics(*g);
    bandGraphics.SetFont(font);
    const Rect band(std::min(cursorX, otherX) + kMargin, top, std::abs(otherX - cursorX),
                    fontHeight);
    // The whole visible string is drawn a second time, clipped to the band, so selected characters
    // change colour without their positions being worked out separately.
    bandGraphics.ClipRect(band.mX, band.mY, band.mWidth, band.mHeight);
    if (mHasFocus)
    {
        bandGraphics.SetColor(GetColor(ColorHilite));
        bandGraphics.FillRect(band);
        bandGraphics.SetColor(GetColor(ColorHiliteText));
    }
    else
    {
        // Without focus no band is filled and the text is repeated in its normal colour, so the
        // selection does not show.
        bandGraphics.SetColor(GetColor(ColorText));
    }
    bandGraphics.DrawString(visible, kMargin, textY);
}

} // namespace Vela
