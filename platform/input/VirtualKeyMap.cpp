/*
 * Finds the virtual-key code of a key, first by the character or key identity it has on the
 * current layout, then by its physical position. Letters, digits, function keys and keypad 1 to 9
 * are computed from consecutive ranges; the rest are looked up in two tables.
 */
#include "platform/input/VirtualKeyMap.h"

#include "platform/input/KeyCodes.h"
#include "platform/input/VirtualKeys.h"

namespace Platform
{
namespace
{
struct KeyPair
{
    int32_t key;
    int32_t virtualKey;
};

// Left and right Shift, Ctrl and Alt share one code each, as do both Enter keys, so the side is
// lost after mapping. The two Windows keys stay distinct.
constexpr KeyPair kNamedKeys[] = {
    {KeyCode::Return, VK_RETURN},
    {KeyCode::Escape, VK_ESCAPE},
    {KeyCode::Backspace, VK_BACK},
    {KeyCode::Tab, VK_TAB},
    {KeyCode::Space, VK_SPACE},
    {KeyCode::Delete, VK_DELETE},
    {'-', VK_OEM_MINUS},
    {'=', VK_OEM_PLUS},
    {'[', VK_OEM_4},
    {']', VK_OEM_6},
    {'\\', VK_OEM_5},
    {';', VK_OEM_1},
    {'\'', VK_OEM_7},
    {'`', VK_OEM_3},
    {',', VK_OEM_COMMA},
    {'.', VK_OEM_PERIOD},
    {'/', VK_OEM_2},
    {KeyCode::CapsLock, VK_CAPITAL},
    {KeyCode::PrintScreen, VK_SNAPSHOT},
    {KeyCode::ScrollLock, VK_SCROLL},
    {KeyCode::Pause, VK_PAUSE},
    {KeyCode::Insert, VK_INSERT},
    {KeyCode::Home, VK_HOME},
    {KeyCode::PageUp, VK_PRIOR},
    {KeyCode::End, VK_END},
    {KeyCode::PageDown, VK_NEXT},
    {KeyCode::Right, VK_RIGHT},
    {KeyCode::Left, VK_LEFT},
    {KeyCode::Down, VK_DOWN},
    {KeyCode::Up, VK_UP},
    {KeyCode::NumLock, VK_NUMLOCK},
    {KeyCode::KeypadDivide, VK_DIVIDE},
    {KeyCode::KeypadMultiply, VK_MULTIPLY},
    {KeyCode::KeypadMinus, VK_SUBTRACT},
    {KeyCode::KeypadPlus, VK_ADD},
    {KeyCode::KeypadEnter, VK_RETURN},
    {KeyCode::Keypad0, VK_NUMPAD0},
    {KeyCode::KeypadPeriod, VK_DECIMAL},
    {KeyCode::Application, VK_APPS},
    {KeyCode::LeftCtrl, VK_CONTROL},
    {KeyCode::RightCtrl, VK_CONTROL},
    {KeyCode::LeftShift, VK_SHIFT},
    {KeyCode::RightShift, VK_SHIFT},
    {KeyCode::LeftAlt, VK_MENU},
    {KeyCode::RightAlt, VK_MENU},
    {KeyCode::LeftGui, VK_LWIN},
    {KeyCode::RightGui, VK_RWIN},
};

// Positions of the punctuation keys on the reference layout, for layouts whose character there
// is not ASCII: the key keeps the code it has on that layout.
constexpr KeyPair kPositionKeys[] = {
    {ScanCode::Minus, VK_OEM_MINUS},   {ScanCode::Equals, VK_OEM_PLUS},
    {ScanCode::LeftBracket, VK_OEM_4}, {ScanCode::RightBracket, VK_OEM_6},
    {ScanCode::Backslash, VK_OEM_5},   {ScanCode::Semicolon, VK_OEM_1},
    {ScanCode::Apostrophe, VK_OEM_7},  {ScanCode::Grave, VK_OEM_3},
    {ScanCode::Comma, VK_OEM_COMMA},   {ScanCode::Period, VK_OEM_PERIOD},
    {ScanCode::Slash, VK_OEM_2},       {ScanCode::NonUsBackslash, 0xE2},
};
} // namespace

// The layout wins over the position: a key that types 'a' becomes 'A' wherever it sits. A key
// typing a Cyrillic letter matches no key code, so at scan code 4 it becomes 'A' by position.
int32_t VirtualKeyMap::FromKey(int32_t keyCode, int32_t scanCode)
{
    if (keyCode >= 'a' && keyCode <= 'z')
        return keyCode - 'a' + 'A';
    if (keyCode >= '0' && keyCode <= '9')
        return keyCode;
    if (keyCode >= KeyCode::F1 && keyCode <= KeyCode::F12)
        return VK_F1 + (keyCode - KeyCode::F1);
    // Keypad 5 is four past keypad 1, giving 0x60 + 1 + 4 = 0x65. Keypad 0 follows 9 in the source
    // numbering, so the table handles it.
    if (keyCode >= KeyCode::Keypad1 && keyCode < KeyCode::Keypad0)
        return VK_NUMPAD0 + 1 + (keyCode - KeyCode::Keypad1);
    for (const KeyPair& pair : kNamedKeys)
    {
        if (pair.key == keyCode)
            return pair.virtualKey;
    }
    if (scanCode >= ScanCode::A && scanCode < ScanCode::A + 26)
        return 'A' + (scanCode - ScanCode::A);
    // Reached when the digit row types something else unshifted, such as '&' on a French layout:
    // scan code 30 still gives '1'.
    if (scanCode >= ScanCode::Digit1 && scanCode < ScanCode::Digit0)
        return '1' + (scanCode - ScanCode::Digit1);
    // The 0 key comes after 9 in position order but before '1' in character order, so it needs its
    // own case.
    if (scanCode == ScanCode::Digit0)
        return '0';
    for (const KeyPair& pair : kPositionKeys)
    {
        if (pair.key == scanCode)
            return pair.virtualKey;
    }
    // TranslateKey drops the event on this value.
    return 0;
}

} // namespace Platform
