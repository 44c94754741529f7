/*
 * Tests child controls of a dialog: where they sit, which one gets input, what they report, how
 * edits change text, how text is wrapped and how the dialog is painted. Each test gets a fresh
 * dialog and puts controls into it through the fixture's helper. Input is sent as window messages,
 * and button clicks come back as WM_COMMAND to the dialog procedure, which records them in a list
 * that the tests compare.
 */
#include "platform/controls/ControlApi.h"
#include "platform/controls/ControlTree.h"
#include "platform/controls/DialogPainter.h"
#include "platform/controls/TextWrap.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/FontApi.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/ChildWindows.h"
#include "platform/window/LiveWindows.h"
#include "platform/window/MessageApi.h"
#include "platform/window/WindowApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Filled by DialogProc, a plain function without access to the fixture, and therefore global.
// SetUp empties it so that no test sees the clicks of another.
std::vector<std::pair<WPARAM, LPARAM>> gCommands;

LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        gCommands.push_back({wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class Controls : public ::testing::Test
{
protected:
    // The class is registered for every test because the teardown resets the windowing. The popup
    // style has no caption or border, so the client area starts at the window's corner, 100, 50,
    // and is the full 300 by 200.
    void SetUp() override
    {
        gCommands.clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DialogProc;
        windowClass.lpszClassName = "TestDialog";
        RegisterClassA(&windowClass);
        mDialog = CreateWindowExA(0, "TestDialog", "Dialog", WS_POPUP | WS_VISIBLE, 100, 50, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { Platform::ResetWindowing(); }

    // The rectangle is in the dialog's client coordinates, with right and bottom exclusive: {10,
    // 20, 110, 44} gives a control of 100 by 24. For a child window the menu argument carries the
    // control id, which is widened to pointer size before the cast.
    HWND Control(const char* className, const char* text, DWORD style, RECT r, int32_t id = 0)
    {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, mDialog,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                               nullptr);
    }
    // Text longer than 255 characters would be cut to fit the buffer.
    static std::string Text(HWND window)
    {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof(text));
        return text;
    }

    HWND mDialog = nullptr;
};

TEST_F(Controls, ChildrenLiveInsideTheirParent)
{
    HWND button = Control("BUTTON", "OK", BS_DEFPUSHBUTTON, {10, 20, 110, 44}, 7);
    HWND off = Control("BUTTON", "Off", 0, {10, 60, 110, 84}, 8);
    EnableWindow(off, FALSE);
    EXPECT_EQ(GetParent(button), mDialog);
    EXPECT_EQ(GetDlgCtrlID(button), 7);
    EXPECT_EQ(Platform::ChildrenOf(mDialog), (std::vector<HWND>{button, off}));
    // The dialog's origin 100, 50 plus the button's offset 10, 20 gives 110, 70.
    const RECT screen = Platform::ScreenClientOf(button);
    EXPECT_EQ(screen.left, 110);
    EXPECT_EQ(screen.top, 70);
    // Children have no native window of their own.
    for (const Platform::WindowInfo& info : Platform::LiveWindows())
        EXPECT_EQ(info.nativeWindow && info.handle != mDialog, false);

    struct Case
    {
        int32_t x, y;
        HWND target;
        int32_t childX, childY;
    };
    // The first point lies in the button and becomes relative to it: 15 - 10 and 25 - 20 give 5,
    // 5. The second hits no control. The third lies in the disabled button, so the dialog keeps
    // the message and the point stays as it was.
    const Case cases[] = {{15, 25, button, 5, 5}, {5, 5, mDialog, 5, 5}, {15, 65, mDialog, 15, 65}};
    for (const Case& c : cases)
    {
        HWND target = mDialog;
        LPARAM point = MAKELPARAM(c.x, c.y);
        Platform::RouteToChild(&target, WM_LBUTTONDOWN, &point);
        EXPECT_EQ(target, c.target) << c.x << "," << c.y;
        EXPECT_EQ(GET_X_LPARAM(point), c.childX);
        EXPECT_EQ(GET_Y_LPARAM(point), c.childY);
    }
    SetFocus(button);
    HWND target = mDialog;
    LPARAM unused = 0;
    // Keys go by the focus and not by a position, so the point is not looked at here.
    Platform::RouteToChild(&target, WM_KEYDOWN, &unused);
    EXPECT_EQ(target, button);

    DestroyWindow(mDialog);
    EXPECT_FALSE(IsWindow(button));
    EXPECT_FALSE(IsWindow(off));
}

TEST_F(Controls, ButtonsTellTheirParentOfClicks)
{
    HWND button = Control("BUTTON", "OK", BS_DEFPUSHBUTTON, {10, 20, 110, 44}, 7);
    // Mouse positions are relative to the button. Pressing alone is no click; the release has to
    // fall inside its 100 by 24 area as well, which x = 500 does not.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    // Released outside: no click.
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 6));
    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
    SendMessageA(button, BM_CLICK, 0, 0);
    // The low word of wParam is the control id and the high word the notification code; lParam is
    // the control's handle. Three of the four actions above count: the mouse click, the space bar
    // and BM_CLICK.
    const std::pair<WPARAM, LPARAM> click = {MAKEWPARAM(7, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(button)};
    EXPECT_EQ(gCommands, (std::vector<std::pair<WPARAM, LPARAM>>{click, click, click}));
    EnableWindow(button, FALSE);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(gCommands.size(), 3u);
}

TEST_F(Controls, EditsTakeTypingUnlessReadOnly)
{
    HWND edit = Control("EDIT", "", ES_MULTILINE | WS_BORDER, {10, 10, 200, 100});
    SetFocus(edit);
    // The cast through unsigned char keeps a byte above 0x7F from being sign-extended. A typed
    // carriage return is stored as CR LF.
    for (char c : std::string("ab\rc"))
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    EXPECT_EQ(Text(edit), "ab\r\nc");
    // Moves the caret from behind the c to the start of its line, so that the backspace meets the
    // line end.
    SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(edit, WM_CHAR, '\b', 0); // the line end goes as one
    EXPECT_EQ(Text(edit), "abc");
    // Home puts the caret before the a. The x goes in there and the caret moves behind it, so
    // Delete takes the a.
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(edit, WM_CHAR, 'x', 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text(edit), "xbc");

    HWND shown = Control("EDIT", "fixed", ES_MULTILINE | ES_READONLY, {10, 110, 200, 140});
    SendMessageA(shown, WM_CHAR, 'z', 0);
    SendMessageA(shown, WM_CHAR, '\b', 0);
    EXPECT_EQ(Text(shown), "fixed");
    // Read-only stops typing but not the program itself from setting the text.
    SetWindowTextA(shown, "changed");
    EXPECT_EQ(Text(shown), "changed");
    EXPECT_EQ(GetWindowTextLengthA(shown), 7);
    char cut[4] = {};
    // Room for four bytes means three characters and the terminator; the result counts the
    // characters alone.
    EXPECT_EQ(GetWindowTextA(shown, cut, sizeof(cut)), 3);
    EXPECT_STREQ(cut, "cha");
}

TEST_F(Controls, TextWrapsAtWordsAndLineEnds)
{
    HDC context = PlatformCreateMeasuringDC();
    SelectObject(context, GetStockObject(DEFAULT_GUI_FONT));
    const std::string text = "one two three\r\n\r\nlongwordlongwordlongword";
    // Measured with the same font as the wrapping, so "one two " fits exactly, trailing space
    // included, and "three" has to move down.
    const int32_t width = Platform::TextWidth(context, text, 0, 8); // "one two "
    const std::vector<Platform::WrappedLine> lines = Platform::WrapText(context, text, width);
    std::vector<std::string> shown;
    for (const Platform::WrappedLine& line : lines)
    {
        EXPECT_LE(Platform::TextWidth(context, text, line.start, line.length), width);
        shown.push_back(text.substr(line.start, line.length));
    }
    // Three lines come from the words and the blank line, and the long word is wider than the
    // limit, so it takes at least two more. Where it breaks depends on the font, hence the check
    // of the joined pieces.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_EQ(shown[0], "one two ");
    EXPECT_EQ(shown[1], "three");
    EXPECT_EQ(shown[2], "");
    std::string joined;
    for (size_t i = 3; i < shown.size(); ++i)
        joined += shown[i];
    EXPECT_EQ(joined, "longwordlongwordlongword");
    // Empty text still makes one line.
    EXPECT_EQ(Platform::WrapText(context, "", 50).size(), 1u);
    DeleteDC(context);
}

TEST_F(Controls, DialogsAreDrawnWithTheirControls)
{
    HWND button = Control("BUTTON", "OK", BS_DEFPUSHBUTTON, {10, 20, 110, 44});
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels =
        Platform::DialogPainter::Instance().PaintWindow(mDialog, &width, &height);
    ASSERT_EQ(width, 300);
    ASSERT_EQ(height, 200);
    // Pixels are stored row by row without padding, so the index is y times the width plus x.
    auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; };
    const uint32_t face = 0xD4D0C8;
    EXPECT_EQ(at(5, 5), face);
    EXPECT_EQ(at(10, 20), 0x000000u); // the default button's frame
    // Counts dark pixels in the middle of the button, well inside its frame. The low byte is
    // compared, and a loose limit is used because the exact glyph pixels depend on the font.
    int32_t dark = 0;
    for (int32_t y = 24; y < 40; ++y)
        for (int32_t x = 40; x < 80; ++x)
            dark += (at(x, y) & 0xFF) < 0x60 ? 1 : 0;
    EXPECT_GT(dark, 5) << "the label";
    EXPECT_EQ(Platform::FindControl(Platform::WindowTree(), "BUTTON", "OK")->handle, button);
}

} // namespace
