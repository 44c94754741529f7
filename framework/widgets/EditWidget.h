#pragma once

#include "framework/widgets/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vela
{

class EditListener;
class Font;

// The single-line text field: a blinking cursor, a selection made with the
// mouse or Shift, word jumps with Ctrl, clipboard copy, cut and paste, one
// level of undo that groups runs of typing, an optional password character,
// and limits in characters and in pixels. The listener may veto keys,
// characters and whole texts and hears Enter.
class EditWidget : public Widget
{
public:
    enum EditColor
    {
        ColorBackground = 0, // not painted; its alpha decides how the field invalidates
        ColorOutline = 1,    // kept, not drawn
        ColorText = 2,
        ColorHilite = 3, // cursor and selection band
        ColorHiliteText = 4,
    };

    struct WidthCheck
    {
        Font* mFont; // owned
        // -1: the maximum pixels of the field.
        int32_t mWidth;
    };

    int32_t mId;
    std::string mString;
    // The password form of the text, made by GetDisplayString.
    std::string mPasswordDisplayString;
    Font* mFont = nullptr; // owned
    std::vector<WidthCheck> mWidthCheckList;
    EditListener* mEditListener;
    // The blink phase.
    bool mShowingCursor = false;
    // Character index, 0 to the text length.
    int32_t mCursorPos = 0;
    // The selection anchor; -1 for none. The selection spans anchor to cursor.
    int32_t mHilitePos = -1;
    int32_t mBlinkAcc = 0;
    int32_t mBlinkDelay = 40;
    // The first visible character.
    int32_t mLeftPos = 0;
    int32_t mMaxChars = -1;
    int32_t mMaxPixels = -1;
    char mPasswordChar = 0;
    std::string mUndoString;
    int32_t mUndoCursor = 0;
    int32_t mUndoHilitePos = 0;
    // Where the previous single-character edit happened, to group undo steps.
    int32_t mLastModifyIdx = 0;

    EditWidget(int32_t id, EditListener* listener);
    ~EditWidget() override;

    virtual void ProcessKey(int32_t key, char character);
    // Keeps duplicates; a width-check font limits the text to the maximum pixels.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    // Selects the whole text.
    virtual void SetText(const std::string& text, bool leftPosToZero = true);
    virtual bool IsPartOfWord(char character);
    virtual int32_t GetCharAt(int32_t x, int32_t y);
    // Scrolls so that the cursor is visible.
    virtual void FocusCursor(bool bigJump);

    const std::string& GetDisplayString();
    void AddWidthCheckFont(Font* font, int32_t maxPixels = -1);
    void ClearWidthCheckFonts();
    void EnforceWidthLimit();

    void Invalidate() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool WantsFocus() override;
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(char character) override;
    void KeyDown(int32_t key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseUp(int32_t x, int32_t y, int32_t clickCode) override;
    void MouseDrag(int32_t x, int32_t y) override;

private:
    // The font, made on first need.
    Font* GetFont();
    // Width of the display text's first `count` characters.
    int32_t DisplayWidth(int32_t count);
    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }
    void DeleteSelection();
    // Typing: inserts at the cursor or replaces the selection when allowed.
    void InsertCharacter(char character, bool hasSelection, bool& changed);
};

} // namespace Vela
