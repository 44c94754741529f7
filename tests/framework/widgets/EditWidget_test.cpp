#include "framework/widgets/EditWidget.h"
#include "platform/clipboard/ClipboardApi.h"
#include "tests/framework/graphics/RecordingImage.h"
#include "tests/framework/widgets/ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace Vela;

namespace
{

constexpr int32_t kShift = 16, kCtrl = 17, kBackspace = 8, kEnter = 13, kEnd = 35, kHome = 36,
                  kLeft = 37, kRight = 39, kDelete = 46;
constexpr char kCopy = 3, kCut = 24, kPaste = 22, kUndo = 26;

// A focused field of 100 x 20 at (10, 10) in a font of 7 pixels a character.
class EditTest : public ControlTest
{
protected:
    std::vector<GridFont::Call> mCalls;
    GridFont mFont{&mCalls};
    EditWidget* mEdit = Add(new EditWidget(6, &mListener), 10, 10, 100, 20);

    void SetUp() override
    {
        mEdit->SetFont(&mFont);
        mManager.SetFocus(mEdit);
    }
    void Type(const std::string& text)
    {
        for (char c : text)
            mManager.KeyChar(c);
    }
    void Key(int32_t key, int32_t modifier = 0)
    {
        if (modifier != 0)
            mManager.KeyDown(modifier);
        mManager.KeyDown(key);
        mManager.KeyUp(key);
        if (modifier != 0)
            mManager.KeyUp(modifier);
    }
    void Control(char character)
    {
        mManager.KeyDown(kCtrl);
        mManager.KeyChar(character);
        mManager.KeyUp(kCtrl);
    }
    std::string Selection() const
    {
        if (mEdit->mHilitePos == -1)
            return "";
        const int32_t lower = std::min(mEdit->mHilitePos, mEdit->mCursorPos);
        const int32_t upper = std::max(mEdit->mHilitePos, mEdit->mCursorPos);
        return mEdit->mString.substr(lower, upper - lower);
    }
};

} // namespace

TEST_F(EditTest, UndoTakesBackARunOfTyping)
{
    Type("abc");
    EXPECT_EQ(mEdit->mString, "abc");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "abc");
    EXPECT_EQ(mEdit->mCursorPos, 3);

    // Backspacing and deleting at one place group the same way.
    Type("def");
    Key(kLeft);
    Key(kBackspace);
    Key(kBackspace);
    EXPECT_EQ(mEdit->mString, "abcf");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "abcdef");
    Key(kHome);
    Key(kDelete);
    Key(kDelete);
    EXPECT_EQ(mEdit->mString, "cdef");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "abcdef");

    // Backspace at the start changes nothing, not even the undo step.
    Key(kHome);
    Key(kBackspace);
    EXPECT_EQ(mEdit->mString, "abcdef");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "cdef");
}

TEST_F(EditTest, SelectionCopyCutAndPaste)
{
    Type("abcd");
    Key(kLeft, kShift);
    EXPECT_EQ(Selection(), "d");
    Control(kCopy);
    EXPECT_EQ(Platform::ClipboardText(), "d");
    EXPECT_EQ(Selection(), "d"); // a copy keeps the selection
    Key(kLeft, kShift);
    Control(kCut);
    EXPECT_EQ(mEdit->mString, "ab");
    EXPECT_EQ(Platform::ClipboardText(), "cd");

    // A paste stops at the first line break and drops what the listener or the
    // font refuses; it replaces the selection.
    mListener.mRefusedChars = "y";
    Platform::SetClipboardText("x|yz\r\nnext");
    Key(kLeft, kShift);
    Control(kPaste);
    EXPECT_EQ(mEdit->mString, "axz");
    EXPECT_EQ(mEdit->mCursorPos, 3);
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "ab");
    EXPECT_EQ(Selection(), "b"); // the restored selection stays

    // Without a selection nothing is copied or cut.
    Key(kEnd);
    Control(kCut);
    EXPECT_EQ(mEdit->mString, "ab");
}

TEST_F(EditTest, CharacterAndPixelLimits)
{
    mEdit->mMaxChars = 10;
    Type("0123456789");
    Key(kHome);
    Key(kEnd);
    Type("X"); // cut back off at once: no change, and no undo step
    EXPECT_EQ(mEdit->mString, "0123456789");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "");

    // Characters 32 to 255 that the font can show; control codes are ignored.
    mEdit->mMaxChars = -1;
    Type(std::string("\x1F|a\xE9\xFF", 5));
    EXPECT_EQ(mEdit->mString, "a\xE9\xFF");

    // The pixel limit drops characters from the end.
    mEdit->mMaxPixels = 30;
    Type("bcdef");
    EXPECT_EQ(mEdit->mString, "a\xE9\xFF"
                              "b");
    mEdit->AddWidthCheckFont(&mFont, 20);
    Type("c");
    EXPECT_EQ(mEdit->mString, "a\xE9");
}

TEST_F(EditTest, PasswordFieldsShowAndCopyTheirMask)
{
    mEdit->mPasswordChar = '*';
    Type("secret");
    EXPECT_EQ(mEdit->GetDisplayString(), "******");
    Key(kHome, kShift);
    Control(kCopy);
    EXPECT_EQ(Platform::ClipboardText(), "******");
    RecordingImage screen(200, 100);
    Graphics g(&screen);
    mEdit->Draw(&g);
    for (const GridFont::Call& call : mCalls)
        EXPECT_EQ(call.mText.find_first_not_of('*'), std::string::npos);
}

TEST_F(EditTest, SetTextSelectsAllSoTypingReplacesIt)
{
    mEdit->SetText("old");
    EXPECT_EQ(mEdit->mCursorPos, 3);
    EXPECT_EQ(mEdit->mHilitePos, 0);
    Type("n");
    EXPECT_EQ(mEdit->mString, "n");
    Control(kUndo);
    EXPECT_EQ(mEdit->mString, "old");
}

TEST_F(EditTest, CursorKeysAndWordJumps)
{
    Type("ab cd_1 ef");
    struct Step
    {
        int32_t key, modifier, cursor;
    };
    const Step steps[] = {
        {kLeft, kCtrl, 8},  {kLeft, kCtrl, 3},    {kLeft, kCtrl, 0},  {kRight, kCtrl, 3},
        {kRight, kCtrl, 8}, {kRight, kCtrl, 10},  {kRight, 0, 10},    {kHome, 0, 0},
        {kLeft, 0, 0},      {kEnd, 0, 10},        {kLeft, kShift, 9}, {kLeft, kShift, 8},
        {kRight, 0, 10},    {kRight, kShift, 10}, {kLeft, 0, 9},
    };
    for (const Step& s : steps)
    {
        Key(s.key, s.modifier);
        EXPECT_EQ(mEdit->mCursorPos, s.cursor) << s.key << " " << s.modifier;
    }

    // Enter hands the text over; letter keys have no editing meaning.
    mListener.Take();
    Key('A');
    Key(kEnter);
    EXPECT_EQ(mListener.Take(), (Events{"text 6 ab cd_1 ef"}));
}

TEST_F(EditTest, MouseSelection)
{
    Type("hello world");
    // Halfway through a character (3.5 pixels) plus 5 moves the cursor past it.
    mManager.MouseDown(10 + 50, 15, 1);
    EXPECT_EQ(mEdit->mCursorPos, 7);
    mManager.MousePosition(10 + 8 + 7, 15);
    mManager.MouseUp(10 + 8 + 7, 15, 1);
    EXPECT_EQ(Selection(), "llo w");
    // A double click selects the word under the pointer.
    mManager.MouseDown(10 + 50, 15, 2);
    mManager.MouseUp(10 + 50, 15, 2);
    EXPECT_EQ(Selection(), "world");
    // A click without a drag leaves no selection.
    Click(10 + 1, 15);
    EXPECT_EQ(mEdit->mHilitePos, -1);
    EXPECT_EQ(mEdit->mCursorPos, 0);
}

TEST_F(EditTest, ScrollsToTheCursorAndStopsAtAWideCharacter)
{
    Type("abcdefghijklmnop"); // 112 pixels in a 92-pixel field
    EXPECT_GT(mEdit->mLeftPos, 0);
    const int32_t left = mEdit->mLeftPos;
    // A click left of the visible part puts the cursor at the start of the text.
    Click(10, 15);
    EXPECT_EQ(mEdit->mCursorPos, 0);
    EXPECT_EQ(mEdit->mLeftPos, 0);
    Key(kEnd);
    EXPECT_GE(mEdit->mLeftPos, left);

    // A character wider than the field cannot be scrolled past.
    mEdit->Resize(10, 10, 40, 20);
    mEdit->SetText("abW", false);
    EXPECT_EQ(mEdit->mLeftPos, 2);
    mEdit->FocusCursor(false);
    EXPECT_EQ(mEdit->mLeftPos, 2);
}

TEST_F(EditTest, CursorBlinksEvery41UpdatesWhileFocused)
{
    EXPECT_TRUE(mEdit->mShowingCursor);
    std::vector<int32_t> flips;
    for (int32_t i = 1; i <= 90; ++i)
    {
        const bool before = mEdit->mShowingCursor;
        mManager.UpdateFrame();
        if (mEdit->mShowingCursor != before)
            flips.push_back(i);
    }
    EXPECT_EQ(flips, (std::vector<int32_t>{41, 82}));
    mManager.SetFocus(nullptr);
    EXPECT_FALSE(mEdit->mShowingCursor);
    Updates(50);
    EXPECT_FALSE(mEdit->mShowingCursor);
}

TEST_F(EditTest, ListenerVetoes)
{
    mListener.mRefusedText = "abc";
    Type("abcd");
    EXPECT_EQ(mEdit->mString, "abd");
    EXPECT_EQ(mEdit->mCursorPos, 3);
}

TEST_F(EditTest, DrawsTextCursorAndSelectionBand)
{
    Type("abcd");
    mEdit->SetColor(EditWidget::ColorText, Color(1, 1, 1));
    mEdit->SetColor(EditWidget::ColorHilite, Color(2, 2, 2));
    mEdit->SetColor(EditWidget::ColorHiliteText, Color(3, 3, 3));
    struct Case
    {
        bool selection;
        bool focused;
        bool showing;
        Rect band;
        Events fills;
        uint32_t secondColor;
    };
    // Text baseline (20 - 12) / 2 + 8 = 12; the cursor after "abcd" is 28 in.
    const Case cases[] = {
        {false, true, true, Rect(32, 4, 2, 12), {"FillRect (32,4,2,12) #ff020202 m0"}, 0xFF030303},
        {false, true, false, Rect(34, 4, 0, 12), {"FillRect (34,4,0,12) #ff020202 m0"}, 0xFF030303},
        {true, true, true, Rect(18, 4, 14, 12), {"FillRect (18,4,14,12) #ff020202 m0"}, 0xFF030303},
        {true, false, true, Rect(18, 4, 14, 12), {}, 0xFF010101},
    };
    for (const Case& c : cases)
    {
        mEdit->mHilitePos = c.selection ? 2 : -1;
        mEdit->mHasFocus = c.focused;
        mEdit->mShowingCursor = c.showing;
        mCalls.clear();
        RecordingImage screen(200, 100);
        Graphics g(&screen);
        mEdit->Draw(&g);
        EXPECT_EQ(screen.mCalls, c.fills);
        ASSERT_EQ(mCalls.size(), 2u);
        EXPECT_EQ(mCalls[0].mX, 4);
        EXPECT_EQ(mCalls[0].mY, 12);
        EXPECT_EQ(mCalls[0].mColor, 0xFF010101);
        EXPECT_EQ(mCalls[0].mClip, Rect(4, 0, 92, 20));
        EXPECT_EQ(mCalls[1].mColor, c.secondColor);
        EXPECT_EQ(mCalls[1].mClip, c.band);
    }
}
