/*
 * Turns key presses and typed characters into edits, cursor moves and clipboard actions. KeyChar
 * and KeyDown both lead to ProcessKey, which records the text, cursor and anchor, lets one branch
 * change them, then applies the limits, clamps the cursor, scrolls and asks the listener. A
 * refusal puts the recorded state back; an accepted change that the branch flagged stores it for
 * undo. Branches may therefore leave the text too long or the cursor out of range, as the common
 * tail corrects both.
 */
#include "framework/app/VelaAppBase.h"
#include "framework/fonts/Font.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/input/VirtualKeys.h"

#include <algorithm>

// Keys and characters: editing, the cursor keys, the clipboard and undo.

namespace Vela
{

namespace
{

// Control characters that Ctrl with a letter produces, numbered by the letter's place in the
// alphabet: C is 3, X is 24, V is 22 and Z is 26.
constexpr unsigned char kCharCopy = 3;
constexpr unsigned char kCharCut = 24;
constexpr unsigned char kCharPaste = 22;
constexpr unsigned char kCharUndo = 26;

} // namespace

void EditWidget::KeyChar(char character)
{
    ProcessKey(0, character);
}

void EditWidget::KeyDown(int32_t key)
{
    // Letters arrive as characters; only other keys have editing meanings.
    if ((key < 'A' || key >= 'Z') &&
        (mEditListener == nullptr || mEditListener->AllowKey(mId, key)))
        ProcessKey(key, 0);
    Widget::KeyDown(key);
}

// Needs a real selection: with the anchor at -1 the erase would start at an invalid position and
// throw. Callers check hasSelection first.
void EditWidget::DeleteSelection()
{
    const int32_t lower = std::min(mCursorPos, mHilitePos);
    const int32_t upper = std::max(mCursorPos, mHilitePos);
    mString.erase(lower, upper - lower);
    mCursorPos = lower;
    mHilitePos = -1;
}

void EditWidget::InsertCharacter(char character, bool hasSelection, bool& changed)
{
    // Codes 32 to 255 the font can show and the listener accepts.
    if (static_cast<unsigned char>(character) < 32 || GetFont()->CharWidth(character) < 1 ||
        (mEditListener != nullptr && !mEditListener->AllowChar(mId, character)))
        return;
    if (hasSelection)
    {
        // Replacing a selection sets the undo flag outright, whereas plain typing sets it only
        // when a new run begins.
        DeleteSelection();
        mString.insert(mString.begin() + mCursorPos, character);
        changed = true;
    }
    else
    {
        mString.insert(mString.begin() + mCursorPos, character);
        // Typing next to the previous insertion joins its undo step. If the last edit was at 0, a
        // character at 5 sets the flag and stores 5; the next one, at 6, equals 5 + 1 and leaves
        // the flag clear, so undo returns to the text before the whole run.
        changed = mCursorPos != mLastModifyIdx + 1;
        mLastModifyIdx = mCursorPos;
    }
    ++mCursorPos;
    mHilitePos = -1;
    FocusCursor(false);
}

void EditWidget::ProcessKey(int32_t key, char character)
{
    // Going on would reach the tail, which clears the selection when Shift is not held; pressing
    // Ctrl for a copy would then lose the text to be copied.
    if (key == VK_SHIFT || key == VK_CONTROL)
        return;

    const bool shift = mWidgetManager != nullptr && mWidgetManager->mKeyDown[VK_SHIFT];
    const bool ctrl = mWidgetManager != nullptr && mWidgetManager->mKeyDown[VK_CONTROL];
    bool keepSelection = shift;
    bool changed = false;
    // The anchor must be planted before the cursor moves, so that the selection starts where the
    // cursor was.
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;

    const std::string oldString = mString;
    const int32_t oldCursorPos = mCursorPos;
    const int32_t oldHilitePos = mHilitePos;
    const int32_t lower = std::min(mCursorPos, mHilitePos);
    const int32_t upper = std::max(mCursorPos, mHilitePos);
    const bool hasSelection = HasSelection();
    const unsigned char c = static_cast<unsigned char>(character);
    VelaAppBase* app = gVelaApp;

    if (c == kCharCopy || c == kCharCut)
    {
        if (hasSelection)
        {
            if (app != nullptr)
                app->CopyToClipboard(GetDisplayString().substr(lower, upper - lower));
            if (c == kCharCut)
            {
                DeleteSelection();
                changed = true;
            }
            else
            {
                keepSelection = true; // a copy leaves the selection in place
            }
        }
    }
    else if (c == kCharPaste)
    {
        // A password never reaches a recorded demo in clear.
        const std::string pasted = app != nullptr ? app->GetClipboard(mPasswordChar) : "";
        if (!pasted.empty())
        {
            std::string filtered;
            for (char p : pasted)
            {
                // The field has a single line, so the paste ends at the first line break;
                // characters before it that have no width or that the listener refuses are dropped
                // one by one.
                if (p == '\r' || p == '\n')
                    break;
                if (GetFont()->CharWidth(p) != 0 &&
                    (mEditListener == nullptr || mEditListener->AllowChar(mId, p)))
                    filtered += p;
            }
            if (hasSelection)
                DeleteSelection();
            mString.insert(mCursorPos, filtered);
            mCursorPos += static_cast<int32_t>(filtered.size());
            changed = true;
        }
    }
    else if (c == kCharUndo)
    {
        mLastModifyIdx = -1;
        keepSelection = true; // the restored selection stays
        // Swapping rather than copying makes a second undo bring the undone text back. The changed
        // flag stays false, so the tail does not overwrite the state just stored.
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
    }
    else
    {
        const int32_t length = static_cast<int32_t>(mString.size());
        const std::string& display = GetDisplayString();
        switch (key)
        {
            case VK_BACK:
                if (hasSelection)
                {
                    DeleteSelection();
                    changed = true;
                }
                else if (mCursorPos > 0)
                {
                    mString.erase(mCursorPos - 1, 1);
                    --mCursorPos;
                    mHilitePos = -1;
                    changed = oldCursorPos != mLastModifyIdx + 1;
                    // Backspace moves left, so the index is set for the next position down. From
                    // cursor 8 it stores 6; the next backspace, at 7, equals 6 + 1 and joins the
                    // same undo step, as does typing at 7.
                    mLastModifyIdx = oldCursorPos - 2;
                }
                else
                {
                    mHilitePos = -1;
                }
                break;
            case VK_RETURN:
                // The method goes on using the field after this call, so the listener must not
                // delete the field from inside it.
                if (mEditListener != nullptr)
                    mEditListener->EditWidgetText(mId, mString);
                break;
            case VK_END:
                mCursorPos = length;
                break;
            case VK_HOME:
                mCursorPos = 0;
                break;
            case VK_LEFT:
                if (ctrl)
                {
                    // Skips separators first, then the word, to land on its start: in "one two"
                    // the cursor goes from 7 to 4, and from 4 to 0.
                    while (mCursorPos > 0 && !IsPartOfWord(display[mCursorPos - 1]))
                        --mCursorPos;
                    while (mCursorPos > 0 && IsPartOfWord(display[mCursorPos - 1]))
                        --mCursorPos;
                }
                else if (shift || mHilitePos == -1)
                {
                    // May give -1 at the start of the text; the clamp in the tail brings it back
                    // to 0.
                    --mCursorPos;
                }
                else
                {
                    // Without Shift, an arrow key collapses a selection to its near end instead of
                    // moving one further.
                    mCursorPos = lower;
                }
                break;
            case VK_RIGHT:
                if (ctrl)
                {
                    // Both loops look one character ahead and stop just before the next word; the
                    // shared step below finishes the move. In "one two" from 0 they reach 2, then
                    // 3, and the step gives 4.
                    while (mCursorPos < length - 1 && IsPartOfWord(display[mCursorPos + 1]))
                        ++mCursorPos;
                    while (mCursorPos < length - 1 && !IsPartOfWord(display[mCursorPos + 1]))
                        ++mCursorPos;
                }
                if (shift || mHilitePos == -1)
                    ++mCursorPos;
                else
                    mCursorPos = upper;
                break;
            case VK_DELETE:
                if (hasSelection)
                {
                    DeleteSelection();
                    changed = true;
                }
                else if (mCursorPos < length)
                {
                    mString.erase(mCursorPos, 1);
                    // Delete leaves the cursor in place, so repeated presses at one position form
                    // a single undo step.
                    changed = mCursorPos != mLastModifyIdx;
                    mLastModifyIdx = mCursorPos;
                }
                break;
            default:
                InsertCharacter(character, hasSelection, changed);
                break;
        }
    }

    // The excess is cut from the end, not at the cursor: with a limit of 5, typing X at the start
    // of "hello" gives "Xhell". A negative limit means none.
    if (mMaxChars >= 0 && static_cast<int32_t>(mString.size()) > mMaxChars)
        mString.resize(mMaxChars);
    EnforceWidthLimit();
    const int32_t length = static_cast<int32_t>(mString.size());
    mCursorPos = std::clamp(mCursorPos, 0, length);
    if (mHilitePos > length)
        mHilitePos = length;
    if (mCursorPos != oldCursorPos)
    {
        // Restarting the blink keeps the cursor visible while it is being moved.
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    FocusCursor(true);
    if (!keepSelection || mHilitePos == mCursorPos)
        mHilitePos = -1;

    // The listener judges the text after trimming, and is asked even when only the cursor moved.
    if (mEditListener != nullptr && !mEditListener->AllowText(mId, mString))
    {
        mString = oldString;
        mCursorPos = oldCursorPos;
        mHilitePos = oldHilitePos;
    }
    else if (changed && mString != oldString)
    {
        // A step that the limits undid is no undo step.
        mUndoString = oldString;
        mUndoCursor = oldCursorPos;
        mUndoHilitePos = oldHilitePos;
    }
    Invalidate();
}

} // namespace Vela
