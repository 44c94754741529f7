/*
 * Feeds hand-built input events to InputTranslator::Translate and compares the window messages
 * that come back. Small builders make the events and the target window, and ExpectMessages
 * compares ordered pairs of message and wParam. An InputState goes by reference through each call
 * and remembers what earlier events did, such as which keys are held, so table rows start from a
 * fresh one while tests about sequences pass the same one along. Delivery kinds, lParam bits and
 * positions are checked directly on the returned messages.
 */
#include "platform/input/InputTranslator.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Platform;

namespace
{
// Just a non-null token to address messages to; these tests create no window behind it.
const HWND kWindow = reinterpret_cast<HWND>(0x1230);

// Leaves out lParam and delivery to keep the tables short; tests that care about those read the
// TranslatedMessage itself.
struct Expected
{
    UINT message;
    WPARAM wParam;
};

// Other tests depend on these numbers: the origin turns a wheel position of (3, 4) into the screen
// position (103, 54) and is the place a Moved event is compared with, and the size comes back in
// the WM_SIZE of a restore.
TargetWindow Target(bool doubleClicks = true, bool captured = false)
{
    TargetWindow target;
    target.window = kWindow;
    target.doubleClicks = doubleClicks;
    target.captured = captured;
    target.clientOrigin = {100, 50};
    target.clientSize = {640, 480};
    return target;
}

// A scan code of 0 leaves the key code alone to identify the key; one table row passes a scan code
// because its key code cannot do that.
InputEvent Key(InputEventType type, int32_t keyCode, uint16_t modifiers = 0, int32_t scanCode = 0)
{
    InputEvent event;
    event.type = type;
    event.keyCode = keyCode;
    event.scanCode = scanCode;
    event.modifiers = modifiers;
    return event;
}

InputEvent Text(const char* utf8, uint16_t modifiers = 0)
{
    InputEvent event;
    event.type = InputEventType::Text;
    // strncpy zero-fills what a short text leaves over, which terminates it; a longer text would
    // be cut to one byte less than the array holds.
    std::strncpy(event.text, utf8, sizeof(event.text) - 1);
    event.modifiers = modifiers;
    return event;
}

// The defaults describe a single click. Modifiers and wheel distance have no parameter, so tests
// that need them set the fields on the returned event.
InputEvent Mouse(InputEventType type, int32_t x, int32_t y, int32_t button = 0, int32_t clicks = 1)
{
    InputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    event.clicks = clicks;
    return event;
}

// The posted and sent messages, without the cursor requests that precede mouse messages.
std::vector<Expected> Messages(const std::vector<TranslatedMessage>& translated)
{
    std::vector<Expected> out;
    for (const TranslatedMessage& message : translated)
    {
        if (message.message != WM_SETCURSOR)
            out.push_back({message.message, message.wParam});
    }
    return out;
}

// The size check is an ASSERT so the loop cannot index past the shorter list. A failed ASSERT
// leaves only this helper, so the calling test still goes on to its next row, and `what` names the
// row that failed.
void ExpectMessages(const std::vector<TranslatedMessage>& translated,
                    const std::vector<Expected>& expected, const char* what)
{
    const std::vector<Expected> got = Messages(translated);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_EQ(got[i].message, expected[i].message) << what << " #" << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << what << " #" << i;
    }
}
} // namespace

// Each row lists the complete result in order, so an extra character message fails as surely as a
// missing one. Printable keys give only a key message here because their characters arrive through
// Text events; control characters have to come from the key press itself.
TEST(InputTranslator, KeyPressesBecomeVirtualKeysAndControlCharacters)
{
    constexpr uint16_t kCtrl = InputModifier::Ctrl;
    // The left Alt is used on purpose: the text test shows that the right one acts as AltGr and
    // does not lead to system messages.
    constexpr uint16_t kAlt = InputModifier::LeftAlt;
    struct Case
    {
        const char* what;
        int32_t keyCode;
        uint16_t modifiers;
        int32_t scanCode;
        std::vector<Expected> expected;
    };
    // Ctrl with a letter gives the letter's place in the alphabet, so 'c' is 3 and 'v' is 22. Alt
    // switches to the WM_SYS messages, F10 gets them without Alt, and Ctrl held together with Alt
    // goes back to a plain WM_KEYDOWN without a character. Key code 0xE9 has no virtual key of its
    // own, so the scan code one past Digit1 picks '2'; the last row has neither to go by and
    // yields nothing.
    const std::vector<Case> cases = {
        {"letter", 'a', 0, 0, {{WM_KEYDOWN, 'A'}}},
        {"digit", '7', 0, 0, {{WM_KEYDOWN, '7'}}},
        {"Ctrl+A", 'a', kCtrl, 0, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 1}}},
        {"Ctrl+C", 'c', kCtrl, 0, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {"Ctrl+V", 'v', kCtrl, 0, {{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}}},
        {"Ctrl+Z", 'z', kCtrl, 0, {{WM_KEYDOWN, 'Z'}, {WM_CHAR, 26}}},
        {"Backspace", KeyCode::Backspace, 0, 0, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"Tab", KeyCode::Tab, 0, 0, {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"Enter", KeyCode::Return, 0, 0, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"keypad Enter", KeyCode::KeypadEnter, 0, 0, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"Escape", KeyCode::Escape, 0, 0, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"Alt key", KeyCode::LeftAlt, kAlt, 0, {{WM_SYSKEYDOWN, VK_MENU}}},
        {"Alt+X", 'x', kAlt, 0, {{WM_SYSKEYDOWN, 'X'}}},
        {"Alt+Enter", KeyCode::Return, kAlt, 0, {{WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13}}},
        {"Alt+F4", KeyCode::F4, kAlt, 0, {{WM_SYSKEYDOWN, VK_F4}}},
        {"F10 alone", KeyCode::F10, 0, 0, {{WM_SYSKEYDOWN, VK_F10}}},
        {"Ctrl+Alt+X", 'x', kCtrl | kAlt, 0, {{WM_KEYDOWN, 'X'}}},
        {"Ctrl key", KeyCode::RightCtrl, kCtrl, 0, {{WM_KEYDOWN, VK_CONTROL}}},
        {"arrow", KeyCode::Left, 0, 0, {{WM_KEYDOWN, VK_LEFT}}},
        {"keypad 1", KeyCode::Keypad1, 0, 0, {{WM_KEYDOWN, VK_NUMPAD0 + 1}}},
        {"punctuation", '-', 0, 0, {{WM_KEYDOWN, VK_OEM_MINUS}}},
        {"non-ASCII key by position", 0xE9, 0, ScanCode::Digit1 + 1, {{WM_KEYDOWN, '2'}}},
        {"unknown key", 0x40000000 | 300, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        // The rows never send a release, so a shared state would still hold the keys of earlier
        // rows.
        InputState state;
        ExpectMessages(
            InputTranslator::Translate(
                Key(InputEventType::KeyDown, c.keyCode, c.modifiers, c.scanCode), state, Target()),
            c.expected, c.what);
    }
}

// One state has to run through all the calls: the first press marks the key as held, that mark
// makes the second press a repeat, and the release clears it. The state is indexed by virtual key,
// hence 'Q' for the key code 'q'.
TEST(InputTranslator, KeyStateAndRepeatAndReleaseBits)
{
    InputState state;
    const auto first =
        InputTranslator::Translate(Key(InputEventType::KeyDown, 'q'), state, Target());
    const auto repeat =
        InputTranslator::Translate(Key(InputEventType::KeyDown, 'q'), state, Target());
    EXPECT_EQ(state.keyDown['Q'], 1);
    const auto up = InputTranslator::Translate(Key(InputEventType::KeyUp, 'q'), state, Target());
    ASSERT_EQ(up.size(), 1u);
    // Bit 30 tells whether the key was already down, so it is clear on the first press and set on
    // the repeat.
    EXPECT_EQ(first[0].lParam & (1 << 30), 0);
    EXPECT_NE(repeat[0].lParam & (1 << 30), 0);
    EXPECT_EQ(up[0].message, static_cast<UINT>(WM_KEYUP));
    // A release sets bit 30 (was down) and bit 31 (going up), which leaves binary 11, or 3, after
    // the shift. The unsigned cast keeps the shift from pulling in copies of the sign bit.
    EXPECT_EQ(static_cast<uint32_t>(up[0].lParam) >> 30, 3u);
    EXPECT_EQ(state.keyDown['Q'], 0);

    // Releasing Alt is a system key too; lock keys toggle on each press.
    const auto altUp =
        InputTranslator::Translate(Key(InputEventType::KeyUp, KeyCode::LeftAlt), state, Target());
    // The event carries no Alt modifier, so the key itself must be what makes this a system
    // message.
    EXPECT_EQ(altUp[0].message, static_cast<UINT>(WM_SYSKEYUP));
    InputTranslator::Translate(Key(InputEventType::KeyDown, KeyCode::CapsLock), state, Target());
    EXPECT_EQ(state.toggled[VK_CAPITAL], 1);
}

TEST(InputTranslator, TextBecomesCodePage1252Characters)
{
    struct Case
    {
        const char* what;
        const char* text;
        uint16_t modifiers;
        std::vector<Expected> expected;
    };
    // The texts are UTF-8. C3 A9 is U+00E9, which keeps the value 0xE9 in code page 1252, while E2
    // 82 AC is the euro sign, which sits at 0x80 there. A character the page lacks is dropped but
    // the 'x' after it still arrives, and a lone lead byte gives nothing. Text with Ctrl is
    // ignored because the key press has already produced the control character; otherwise it would
    // arrive twice.
    const std::vector<Case> cases = {
        {"ASCII", "ab", 0, {{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}},
        {"Latin-1", "\xC3\xA9", 0, {{WM_CHAR, 0xE9}}},
        {"euro sign", "\xE2\x82\xAC", 0, {{WM_CHAR, 0x80}}},
        {"no 8-bit form", "\xE6\x97\xA5x", 0, {{WM_CHAR, 'x'}}},
        {"malformed", "\xC3", 0, {}},
        {"with Ctrl the key gave it", "a", InputModifier::Ctrl, {}},
        {"left Alt", "x", InputModifier::LeftAlt, {{WM_SYSCHAR, 'x'}}},
        {"AltGr", "@", InputModifier::RightAlt, {{WM_CHAR, '@'}}},
    };
    for (const Case& c : cases)
    {
        InputState state;
        ExpectMessages(InputTranslator::Translate(Text(c.text, c.modifiers), state, Target()),
                       c.expected, c.what);
    }
}

TEST(InputTranslator, MouseButtonsClicksAndFlags)
{
    struct Case
    {
        const char* what;
        InputEventType type;
        int32_t button;
        int32_t clicks;
        bool doubleClicks;
        UINT message;
    };
    // A click count of 2 becomes a double-click message only for the left and right buttons, and
    // only if the window takes double clicks. A count of 3 is a plain press again, and a release
    // ignores the count.
    const std::vector<Case> cases = {
        {"left down", InputEventType::MouseButtonDown, MouseButton::Left, 1, true, WM_LBUTTONDOWN},
        {"left double", InputEventType::MouseButtonDown, MouseButton::Left, 2, true,
         WM_LBUTTONDBLCLK},
        {"third click", InputEventType::MouseButtonDown, MouseButton::Left, 3, true,
         WM_LBUTTONDOWN},
        {"class without doubles", InputEventType::MouseButtonDown, MouseButton::Left, 2, false,
         WM_LBUTTONDOWN},
        {"right double", InputEventType::MouseButtonDown, MouseButton::Right, 2, true,
         WM_RBUTTONDBLCLK},
        {"middle twice", InputEventType::MouseButtonDown, MouseButton::Middle, 2, true,
         WM_MBUTTONDOWN},
        {"left up", InputEventType::MouseButtonUp, MouseButton::Left, 2, true, WM_LBUTTONUP},
        {"right up", InputEventType::MouseButtonUp, MouseButton::Right, 1, true, WM_RBUTTONUP},
    };
    for (const Case& c : cases)
    {
        InputState state;
        const auto out = InputTranslator::Translate(Mouse(c.type, 10, 20, c.button, c.clicks),
                                                    state, Target(c.doubleClicks));
        // The cursor request comes first and is sent, then the button message follows with client
        // coordinates, unlike the wheel, which reports screen coordinates.
        ASSERT_EQ(out.size(), 2u) << c.what;
        EXPECT_EQ(out[0].message, static_cast<UINT>(WM_SETCURSOR)) << c.what;
        EXPECT_EQ(out[0].delivery, Delivery::Send) << c.what;
        EXPECT_EQ(out[1].message, c.message) << c.what;
        EXPECT_EQ(out[1].lParam, MAKELPARAM(10, 20)) << c.what;
    }

    // The move event is not told about the earlier press, so MK_LBUTTON can only come from the
    // state, while Shift and Ctrl come from the event's own modifiers. back() steps over the
    // cursor request.
    InputState state;
    InputTranslator::Translate(Mouse(InputEventType::MouseButtonDown, 1, 1, MouseButton::Left),
                               state, Target());
    InputEvent move = Mouse(InputEventType::MouseMove, 5, 6);
    move.modifiers = InputModifier::Shift | InputModifier::Ctrl;
    const auto moved = InputTranslator::Translate(move, state, Target());
    EXPECT_EQ(moved.back().wParam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
}

// While the mouse is captured it can be dragged outside the client area. Each coordinate is packed
// into 16 bits, so -15 travels as 0xFFF1 and must be read back as signed; read as unsigned it
// would be 65521.
TEST(InputTranslator, CapturedDragKeepsNegativeCoordinates)
{
    InputState state;
    const auto out = InputTranslator::Translate(Mouse(InputEventType::MouseMove, -15, -300), state,
                                                Target(true, true));
    ASSERT_EQ(out.size(), 1u); // no cursor request while captured
    EXPECT_EQ(out[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(out[0].lParam), -15);
    EXPECT_EQ(GET_Y_LPARAM(out[0].lParam), -300);
}

TEST(InputTranslator, WheelSendsMultiplesOf120InTheSignedHighWord)
{
    struct Case
    {
        std::vector<float> notches;
        std::vector<int32_t> deltas;
    };
    // One notch is 120 units, so -2 gives -240, and a half notch is reported at once as 60 instead
    // of waiting for a full one. A movement of 0.004 comes to 0.48 units, less than one, and sends
    // nothing.
    const std::vector<Case> cases = {
        {{1.0f}, {120}},
        {{-2.0f}, {-240}},
        {{0.5f, 0.5f}, {60, 60}},
        {{0.004f}, {}},
    };
    for (const Case& c : cases)
    {
        // Lives for the whole row, so both half notches pass through the same state.
        InputState state;
        std::vector<int32_t> deltas;
        for (float notch : c.notches)
        {
            InputEvent wheel = Mouse(InputEventType::MouseWheel, 3, 4);
            wheel.wheelY = notch;
            for (const TranslatedMessage& message :
                 InputTranslator::Translate(wheel, state, Target()))
            {
                // This loop looks at the unfiltered result, so a cursor request ahead of a wheel
                // message would fail here.
                EXPECT_EQ(message.message, static_cast<UINT>(WM_MOUSEWHEEL));
                EXPECT_EQ(message.lParam, MAKELPARAM(103, 54)); // screen position
                deltas.push_back(GET_WHEEL_DELTA_WPARAM(message.wParam));
            }
        }
        EXPECT_EQ(deltas, c.deltas);
    }
}

// The event, state and target are reused from step to step, so the order of the steps matters.
// Losing focus deactivates the window before the application; gaining it works the other way
// round.
TEST(InputTranslator, WindowEventsBecomeStateMessages)
{
    InputState state;
    TargetWindow target = Target();
    InputEvent event;
    event.type = InputEventType::FocusLost;
    ExpectMessages(InputTranslator::Translate(event, state, target),
                   {{WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, FALSE}}, "focus lost");
    event.type = InputEventType::FocusGained;
    const auto gained = InputTranslator::Translate(event, state, target);
    ExpectMessages(gained, {{WM_ACTIVATEAPP, TRUE}, {WM_ACTIVATE, WA_ACTIVE}}, "focus gained");
    EXPECT_EQ(gained[0].window, HWND_BROADCAST);
    // Focus is gained again without a loss in between. The application is already active, so only
    // the window message remains.
    ExpectMessages(InputTranslator::Translate(event, state, target), {{WM_ACTIVATE, WA_ACTIVE}},
                   "focus moves between our windows");

    event.type = InputEventType::Minimized;
    ExpectMessages(InputTranslator::Translate(event, state, target), {{WM_SIZE, SIZE_MINIMIZED}},
                   "minimized");
    // Set by hand, because this flag belongs to the target. It makes the second Minimized event
    // redundant and gives the Restored event below something to undo.
    target.minimized = true;
    ExpectMessages(InputTranslator::Translate(event, state, target), {}, "already minimized");
    event.type = InputEventType::Restored;
    const auto restored = InputTranslator::Translate(event, state, target);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0].message, static_cast<UINT>(WM_SIZE));
    // No size was put into the event; 640 by 480 comes from the target.
    EXPECT_EQ(restored[0].lParam, MAKELPARAM(640, 480));
    EXPECT_EQ(restored[1].delivery, Delivery::Invalidate);

    event.type = InputEventType::Moved;
    // Equal to the client origin set in Target(), so nothing has moved and no message is due.
    event.x = 100;
    event.y = 50;
    ExpectMessages(InputTranslator::Translate(event, state, target), {}, "same place");
    event.x = -20;
    const auto moved = InputTranslator::Translate(event, state, target);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moved[0].lParam), -20);

    event.type = InputEventType::CloseRequested;
    ExpectMessages(InputTranslator::Translate(event, state, target), {{WM_SYSCOMMAND, SC_CLOSE}},
                   "close");
}
