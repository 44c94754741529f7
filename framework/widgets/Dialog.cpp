/*
 * Shows a message with up to two buttons, lets the mouse drag it and turns a button release into a
 * result. The buttons belong to the dialog but sit in the manager as widgets of their own, so
 * adding, removing, restacking, resizing and recolouring the dialog are each passed on to them. A
 * release arrives in ButtonDepress, which stores mResult and then tells the listener;
 * WaitForResult runs the application until that value appears. Measuring and drawing go through
 * the same parts from top to bottom: header, wrapped lines, footer.
 */
#include "framework/widgets/Dialog.h"

#include "framework/app/CursorType.h"
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetManager.h"

namespace Vela
{

namespace
{

// How far a dragged dialog may leave the manager's area, and how far inside
// the dialog the grab point stays.
constexpr int32_t kDragMargin = 8;
constexpr int32_t kDefaultButtonHeight = 24;
constexpr int32_t kDrawnLineSpacing = 20;

// Shared by every dialog; a dialog made without a button image turns the
// button labels black for itself and every later dialog.
int32_t gDialogColors[7][3] = {{0, 0, 0},       {0, 0, 0},    {0, 0, 0},      {255, 255, 255},
                               {255, 255, 255}, {80, 80, 80}, {255, 255, 255}};

void SetCursorType(int32_t type)
{
    if (gVelaApp != nullptr)
        gVelaApp->SetCursorType(type);
}

} // namespace

// The application is the first listener. A mode other than the three handled here makes no
// buttons, so both pointers may be null throughout the class.
Dialog::Dialog(Image* componentImage, Image* buttonImage, int32_t dialogId, bool isModal,
               const std::string& header, const std::string& lines, const std::string& footer,
               int32_t buttonMode)
    : mDialogListener(gVelaApp), mComponentImage(componentImage), mDialogHeader(header),
      mDialogFooter(footer), mDialogLines(lines), mButtonMode(buttonMode), mId(dialogId),
      mIsModal(isModal)
{
    if (buttonMode == ButtonsYesNo || buttonMode == ButtonsOkCancel)
    {
        mYesButton = new DialogButton(buttonImage, kYesButtonId, this);
        mNoButton = new DialogButton(buttonImage, kNoButtonId, this);
        mYesButton->mLabel = buttonMode == ButtonsYesNo ? "YES" : "OK";
        mNoButton->mLabel = buttonMode == ButtonsYesNo ? "NO" : "CANCEL";
    }
    else if (buttonMode == ButtonsFooter)
    {
        mYesButton = new DialogButton(buttonImage, kYesButtonId, this);
        // In this mode the footer text is the button's label, and neither Draw nor
        // GetPreferredHeight treats it as a line of text.
        mYesButton->mLabel = footer;
    }

    mButtonHeight = buttonImage != nullptr ? buttonImage->GetHeight() : kDefaultButtonHeight;
    if (buttonImage == nullptr)
        for (int32_t entry : {ColorButtonText, ColorButtonTextHilite})
            for (int32_t& channel : gDialogColors[entry])
                channel = 0;
    // Follows the loop so that this dialog already takes the blackened entries.
    SetColorsRGB(gDialogColors, 7);

    mTranslucent = true;
    mHasTransparencies = true;
    mPriority = 1;
}

Dialog::~Dialog()
{
    // Normally gone with the dialog's removal; never leave the manager holding them.
    for (DialogButton* button : {mYesButton, mNoButton})
        if (button != nullptr && button->mParent != nullptr)
            button->mParent->RemoveWidget(button);
    delete mYesButton;
    delete mNoButton;
    // Both fonts are the dialog's own, made by EnsureFonts or duplicated in the setters.
    delete mHeaderFont;
    delete mLinesFont;
}

// Fills in just the fonts that are missing, so one set earlier is kept. Measuring and drawing both
// call it, as either can come first and a setter can put a font back to null.
void Dialog::EnsureFonts()
{
    if (mHeaderFont == nullptr)
        mHeaderFont = new SysFont(gVelaApp, "SansSerif", 14, 0, false, false, false);
    if (mLinesFont == nullptr)
        mLinesFont = new SysFont(gVelaApp, "SansSerif", 12, 0, false, false, false);
}

void Dialog::SetButtonFont(Font* font)
{
    if (mYesButton != nullptr)
        mYesButton->SetFont(font);
    if (mNoButton != nullptr)
        mNoButton->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font)
{
    delete mHeaderFont;
    mHeaderFont = font != nullptr ? font->Duplicate() : nullptr;
}

void Dialog::SetLinesFont(Font* font)
{
    delete mLinesFont;
    mLinesFont = font != nullptr ? font->Duplicate() : nullptr;
}

int32_t Dialog::GetPreferredHeight(int32_t width)
{
    EnsureFonts();
    int32_t height = mBackgroundInsets.mTop + mBackgroundInsets.mBottom + mContentInsets.mTop +
                     mContentInsets.mBottom;
    bool something = false;
    if (!mDialogHeader.empty())
    {
        height += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
        something = true;
    }
    if (!mDialogLines.empty())
    {
        if (something)
            height += mSpaceAfterHeader;
        Graphics measuring;
        measuring.SetFont(mLinesFont);
        // The 4 matches the text rectangle in Draw, which keeps 2 pixels free on each side; a
        // width of 300 without insets wraps at 296.
        const int32_t textWidth = width - mBackgroundInsets.mLeft - mBackgroundInsets.mRight -
                                  mContentInsets.mLeft - mContentInsets.mRight - 4;
        height += measuring.GetWordWrappedHeight(textWidth, mDialogLines,
                                                 mLinesFont->GetLineSpacing() + mLineSpacingOffset);
        something = true;
    }
    if (!mDialogFooter.empty() && mButtonMode != ButtonsFooter)
    {
        height += (something ? 8 : 0) + mHeaderFont->GetLineSpacing();
        something = true;
    }
    // The constructor makes no No button without a Yes button, so this test covers the whole row.
    if (mYesButton != nullptr)
        height += (something ? 8 : 0) + mButtonHeight + 8;
    return height;
}

bool Dialog::IsModal()
{
    return mIsModal;
}

int32_t Dialog::WaitForResult(bool autoKill)
{
    VelaAppBase* app = gVelaApp;
    if (app == nullptr)
        return mResult;
    // Ends when the application stops, the dialog leaves its manager or an answer is stored. The
    // dialog has to be in the manager beforehand, or the loop ends after one step. Its members are
    // read after each step, so it must stay allocated that long.
    while (app->ProcessStep() && mWidgetManager != nullptr && mResult == kNoResult)
    {
    }
    // Killing an unanswered dialog marks it answered; the caller still learns
    // that nothing was chosen.
    const int32_t result = mResult;
    if (autoKill)
        app->KillDialog(mId);
    return result;
}

void Dialog::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    // The buttons are top-level widgets above the dialog.
    if (mYesButton != nullptr)
        manager->AddWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->AddWidget(mNoButton);
}

void Dialog::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    // The buttons are just taken out of the manager here; deleting them is left to the destructor.
    if (mYesButton != nullptr)
        manager->RemoveWidget(mYesButton);
    if (mNoButton != nullptr)
        manager->RemoveWidget(mNoButton);
}

// Without this a dialog brought to the front would cover its own buttons.
void Dialog::ZOrderChanged()
{
    if (mWidgetManager == nullptr)
        return;
    if (mYesButton != nullptr)
        mWidgetManager->PutInFront(mYesButton, this);
    if (mNoButton != nullptr)
        mWidgetManager->PutInFront(mNoButton, this);
}

void Dialog::SetColor(int32_t index, const Color& color)
{
    Widget::SetColor(index, color);
    // Two of the dialog's colours have a counterpart in the buttons; -1 marks the others, which
    // stop here.
    const int32_t buttonColor = index == ColorButtonText         ? ButtonWidget::ColorLabel
                                : index == ColorButtonTextHilite ? ButtonWidget::ColorLabelHilite
                                                                 : -1;
    if (buttonColor < 0)
        return;
    if (mYesButton != nullptr)
        mYesButton->SetColor(buttonColor, color);
    if (mNoButton != nullptr)
        mNoButton->SetColor(buttonColor, color);
}

void Dialog::Resize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Widget::Resize(x, y, width, height);
    const int32_t left = mContentInsets.mLeft + mBackgroundInsets.mLeft;
    const int32_t right = mContentInsets.mRight + mBackgroundInsets.mRight;
    // The buttons are not children of the dialog, so its own x and y are part of their positions.
    const int32_t buttonY =
        y + height - mBackgroundInsets.mBottom - mContentInsets.mBottom - mButtonHeight;
    if (mYesButton != nullptr && mNoButton != nullptr)
    {
        // With a width of 300, insets of 20 on each side, side padding 10 and spacing 10, each
        // button is (300 - 20 - 40 - 10) / 2 = 115 wide. They start 30 and 155 from the dialog's
        // left, and the second ends at 270.
        const int32_t buttonWidth =
            (width - 2 * mButtonSidePadding - right - left - mButtonHorzSpacing) / 2;
        const int32_t yesX = x + left + mButtonSidePadding;
        mYesButton->Resize(yesX, buttonY, buttonWidth, mButtonHeight);
        mNoButton->Resize(yesX + buttonWidth + mButtonHorzSpacing, buttonY, buttonWidth,
                          mButtonHeight);
    }
    else if (mYesButton != nullptr)
    {
        // A single button takes the whole width between the insets, without the side padding.
        mYesButton->Resize(x + left, buttonY, width - right - left, mButtonHeight);
    }
}

void Dialog::Draw(Graphics* g)
{
    EnsureFonts();

    if (mComponentImage != nullptr)
    {
        // The box is inset by the content insets alone; the text starts further in by the
        // background insets.
        g->DrawImageBox(Rect(mContentInsets.mLeft, mContentInsets.mTop,
                             mWidth - mContentInsets.mRight - mContentInsets.mLeft,
                             mHeight - mContentInsets.mBottom - mContentInsets.mTop),
                        mComponentImage);
    }
    else
    {
        g->SetColor(GetColor(ColorOutline));
        g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
        g->SetColor(GetColor(ColorBackground));
        g->FillRect(13, 13, mWidth - 26, mHeight - 26);
        g->SetColor(Color(0, 0, 0, 128));
        // The right strip ends where the bottom strip begins, so the half-transparent corner is
        // not darkened twice.
        g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
        g->FillRect(24, mHeight - 12, mWidth - 24, 12);
    }

    int32_t y = mBackgroundInsets.mTop + mContentInsets.mTop;
    if (!mDialogHeader.empty())
    {
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(ColorHeader));
        const int32_t ascent = mHeaderFont->GetAscent();
        // With y 30, ascent 14, ascent padding 2, height 18 and a space of 10, the baseline is 42
        // and the lines start at 56. That is 30 + (18 - 2) + 10, the same step GetPreferredHeight
        // adds.
        const int32_t baseline = y + ascent - mHeaderFont->GetAscentPadding();
        WriteCenteredLine(g, baseline, mDialogHeader);
        y = baseline + mHeaderFont->GetHeight() + mSpaceAfterHeader - ascent;
    }

    g->SetFont(mLinesFont);
    g->SetColor(GetColor(ColorLines));
    const int32_t left = mContentInsets.mLeft + mBackgroundInsets.mLeft;
    const Rect linesRect(left + 2, y,
                         mWidth - mBackgroundInsets.mRight - left - mContentInsets.mRight - 4, 0);
    // The rectangle has no height of its own; the height returned by the wrapping places the
    // footer.
    const int32_t linesHeight =
        WriteWordWrapped(g, linesRect, mDialogLines, kDrawnLineSpacing, mTextAlign);

    if (!mDialogFooter.empty() && mButtonMode != ButtonsFooter)
    {
        g->SetFont(mHeaderFont);
        g->SetColor(GetColor(ColorFooter));
        WriteCenteredLine(g, y + linesHeight + mHeaderFont->GetLineSpacing() + 8, mDialogFooter);
    }
}

void Dialog::MouseDown(int32_t x, int32_t y, int32_t clickCode)
{
    // Only a single left click drags.
    if (clickCode == 1)
    {
        SetCursorType(CursorType::Drag);
        mDragging = true;
        mDragMouseX = x;
        mDragMouseY = y;
    }
    Widget::MouseDown(x, y, clickCode);
}

void Dialog::MouseDrag(int32_t x, int32_t y)
{
    if (!mDragging)
        return;
    const int32_t areaWidth = mWidgetManager != nullptr ? mWidgetManager->mWidth : 0;
    const int32_t areaHeight = mWidgetManager != nullptr ? mWidgetManager->mHeight : 0;

    // Pointer and grab point are relative to the dialog: at mX 100, grabbed at 50 with the pointer
    // now at 60, the new left is 110.
    int32_t newX = mX + x - mDragMouseX;
    // In an area 800 wide, a dialog 300 wide can move from -8 to 508.
    if (newX < -kDragMargin)
        newX = -kDragMargin;
    else if (newX + mWidth > areaWidth + kDragMargin)
        newX = areaWidth - mWidth + kDragMargin;
    int32_t newY = mY + y - mDragMouseY;
    if (newY < -kDragMargin)
        newY = -kDragMargin;
    else if (newY + mHeight > areaHeight + kDragMargin)
        newY = areaHeight - mHeight + kDragMargin;

    // Restates the pointer relative to the new position, which needs the old mX and so comes
    // before Move. A free move gives the same grab point again, 60 + 100 - 110 = 50; at an edge it
    // slides along with the pointer.
    mDragMouseX = x + mX - newX;
    mDragMouseY = y + mY - newY;
    // For a dialog 300 wide the grab point stays from 8 to 291.
    if (mDragMouseX <= kDragMargin - 1)
        mDragMouseX = kDragMargin;
    else if (mDragMouseX > mWidth - kDragMargin - 1)
        mDragMouseX = mWidth - kDragMargin - 1;
    if (mDragMouseY <= kDragMargin - 1)
        mDragMouseY = kDragMargin;
    else if (mDragMouseY > mHeight - kDragMargin - 1)
        mDragMouseY = mHeight - kDragMargin - 1;

    Move(newX, newY);
}

void Dialog::MouseReleased(int32_t /*x*/, int32_t /*y*/)
{
    // A press that started no drag did not change the cursor, so its release leaves the cursor
    // alone.
    if (!mDragging)
        return;
    SetCursorType(CursorType::Arrow);
    mDragging = false;
}

// A press is just passed on; the answer waits for the release in ButtonDepress.
void Dialog::ButtonPress(int32_t id)
{
    if ((id == kYesButtonId || id == kNoButtonId) && mDialogListener != nullptr)
        mDialogListener->DialogButtonPress(mId, id);
}

void Dialog::ButtonDepress(int32_t id)
{
    if (id != kYesButtonId && id != kNoButtonId)
        return;
    // Stored before the listener is told, so the listener can already read it, and WaitForResult
    // ends even without a listener.
    mResult = id;
    if (mDialogListener != nullptr)
        mDialogListener->DialogButtonDepress(mId, id);
}

} // namespace Vela
