/*
 * Turns one input event into a list of window messages, each marked with how it is to be
 * delivered. Translate picks a helper by event type, and the helper appends to the list, which
 * stays empty when the event has no message. Key presses and typed text are separate events: a
 * press gives the key message and any control character, while printable characters come from the
 * text event. InputState carries held keys, buttons, activation and wheel fractions from one event
 * to the next, so events must be passed in the order they happened.
 */
#include "platform/input/InputTranslator.h"

#include "platform/input/VirtualKeyMap.h"
#include "platform/input/VirtualKeys.h"
#include "platform/text/Windows1252.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowStyles.h"
#include "platform/window/WindowTypes.h"

#include <cmath>
#include <string>

namespace Platform
{
namespace
{
void Add(std::vector<TranslatedMessage>& out, HWND window, UINT message, WPARAM wParam,
         LPARAM lParam, Delivery delivery = Delivery::Post)
{
    out.push_back({window, message, wParam, lParam, delivery});
}

// Buttons come from the remembered state but Shift and Ctrl from the event, so a button change
// must be stored before this is called.
WPARAM MouseFlags(const InputEvent& event, const InputState& state)
{
    WPARAM flags = state.buttons;
    if (event.modifiers & InputModifier::Shift)
        flags |= MK_SHIFT;
    if (event.modifiers & InputModifier::Ctrl)
        flags |= MK_CONTROL;
    return flags;
}

// The character a key press types by itself (control keys and Ctrl+letter), or 0.
int32_t ControlCharacter(int32_t virtualKey, bool ctrl, bool alt)
{
    // Ctrl+C gives 'C' - 'A' + 1 = 3. Alt is excluded because Ctrl with Alt is how AltGr appears,
    // and that combination types its characters through text events.
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 1;
    switch (virtualKey)
    {
        case VK_BACK:
            return ctrl ? 0x7F : 0x08;
        case VK_TAB:
            // Zero means that Ctrl+Tab sends its key message but no character.
            return ctrl ? 0 : 0x09;
        case VK_RETURN:
            return ctrl ? 0x0A : 0x0D;
        case VK_ESCAPE:
            return 0x1B;
        default:
            return 0;
    }
}

bool InsideClient(const InputEvent& event, const TargetWindow& target)
{
    // The far edges are outside: a client area 100 wide takes x from 0 to 99.
    return event.x >= 0 && event.y >= 0 && event.x < target.clientSize.cx &&
           event.y < target.clientSize.cy;
}
} // namespace

std::vector<TranslatedMessage>
InputTranslator::Translate(const InputEvent& event, InputState& state, const TargetWindow& target)
{
    std::vector<TranslatedMessage> out;
    switch (event.type)
    {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            TranslateKey(event, state, target, out);
            break;
        case InputEventType::Text:
            TranslateText(event, target, out);
            break;
        case InputEventType::MouseMove:
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
        case InputEventType::MouseWheel:
            TranslateMouse(event, state, target, out);
            break;
        // Mouse enter and leave also land here, and TranslateWindow gives no message for them.
        default:
            TranslateWindow(event, state, target, out);
            break;
    }
    return out;
}

void InputTranslator::TranslateKey(const InputEvent& event, InputState& state,
                                   const TargetWindow& target, std::vector<TranslatedMessage>& out)
{
    const int32_t virtualKey = VirtualKeyMap::FromKey(event.keyCode, event.scanCode);
    // Drops keys without a virtual-key code, and keeps the code within the 256 entries of the
    // state arrays indexed below.
    if (virtualKey <= 0 || virtualKey > 0xFF)
        return;
    const bool down = event.type == InputEventType::KeyDown;
    const bool ctrl = (event.modifiers & InputModifier::Ctrl) != 0;
    const bool alt = (event.modifiers & InputModifier::Alt) != 0;
    // Keys typed while Alt is held, the Alt key itself and F10 go to the system.
    const bool system = virtualKey == VK_F10 || ((alt || virtualKey == VK_MENU) && !ctrl);

    // The old state must be read before it is overwritten: it tells a first press from an
    // auto-repeat, both here and in the message's lParam.
    const bool wasDown = state.keyDown[virtualKey] != 0;
    state.keyDown[virtualKey] = down ? 1 : 0;
    // Only the first press flips a lock key; otherwise holding it down would toggle it with each
    // repeat.
    if (down && !wasDown && (virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK))
        state.toggled[virtualKey] ^= 1;

    // The low word is the repeat count, so each message stands for one keystroke.
    LPARAM lParam = 1;
    // Bit 29 says that Alt is held. F10 pressed alone is a system key too, but leaves the bit
    // clear.
    if (alt && system)
        lParam |= 1 << 29;
    // A release sets bit 30 (the key was down) and bit 31 (it is going up), 0xC0000000 together. A
    // repeated press sets bit 30 alone, and a first press neither.
    if (!down)
        lParam |= static_cast<LPARAM>(3u << 30);
    else if (wasDown)
        lParam |= 1 << 30;

    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Add(out, target.window, message, static_cast<WPARAM>(virtualKey), lParam);

    // Characters belong to presses only, and follow the key message in the list.
    if (down)
    {
        const int32_t character = ControlCharacter(virtualKey, ctrl, alt);
        if (character != 0)
        {
            const bool leftAlt = (event.modifiers & InputModifier::LeftAlt) != 0;
            Add(out, target.window, leftAlt && !ctrl ? WM_SYSCHAR : WM_CHAR,
                static_cast<WPARAM>(character), lParam & ~static_cast<LPARAM>(1 << 29));
        }
    }
}

void InputTranslator::TranslateText(const InputEvent& event, const TargetWindow& target,
                                    std::vector<TranslatedMessage>& out)
{
    const bool ctrl = (event.modifiers & InputModifier::Ctrl) != 0;
    const bool anyAlt = (event.modifiers & InputModifier::Alt) != 0;
    const bool leftAlt = (event.modifiers & InputModifier::LeftAlt) != 0;
    // With Ctrl alone the key press already gave its control character.
    if (ctrl && !anyAlt)
        return;
    // Left Alt makes a system character. Right Alt, or Ctrl together with Alt, still types
    // ordinary text.
    const UINT message = leftAlt && !ctrl ? WM_SYSCHAR : WM_CHAR;
    // Window messages here carry single Windows-1252 bytes, so a text of three characters becomes
    // three messages.
    const std::string bytes = Windows1252::FromUtf8(event.text);
    for (char c : bytes)
    {
        // Without the unsigned cast, a byte such as 0xE9 could be negative as a char and widen to
        // a huge wParam.
        const uint8_t byte = static_cast<uint8_t>(c);
        // TranslateKey already sends control characters from the key press, so passing them here
        // would deliver them twice.
        if (byte < 0x20 || byte == 0x7F)
            continue;
        Add(out, target.window, message, byte, 1);
    }
}

void InputTranslator::TranslateMouse(const InputEvent& event, InputState& state,
                                     const TargetWindow& target,
                                     std::vector<TranslatedMessage>& out)
{
    // Each coordinate is cut to 16 bits, x in the low word and y in the high one. A position left
    // of the client area, such as x = -1, is stored as 0xFFFF and has to be read back as signed.
    const LPARAM position = MAKELPARAM(event.x, event.y);
    if (event.type == InputEventType::MouseWheel)
    {
        // With 120 units to a notch, a step of 0.004 notches is 0.48 units. Two such steps send
        // nothing and leave 0.96; the third reaches 1.44, sends 1 and carries 0.44. Truncation
        // goes toward zero, so scrolling the other way behaves alike.
        const float total = event.wheelY * WHEEL_DELTA + state.wheelRemainder;
        float whole = std::trunc(total);
        state.wheelRemainder = total - whole;
        // The delta travels in a signed 16-bit half of wParam. The remainder is taken before this
        // limit, so anything beyond the limit is dropped and not carried over.
        whole = std::fmax(-32768.0f, std::fmin(32767.0f, whole));
        const int32_t delta = static_cast<int32_t>(whole);
        if (delta == 0)
            return;
        // Unlike the other mouse messages, the wheel message carries a screen position, hence the
        // added client origin.
        Add(out, target.window, WM_MOUSEWHEEL, MAKEWPARAM(MouseFlags(event, state), delta),
            MAKELPARAM(target.clientOrigin.x + event.x, target.clientOrigin.y + event.y));
        return;
    }

    WPARAM bit = 0;
    UINT message = WM_MOUSEMOVE;
    const bool down = event.type == InputEventType::MouseButtonDown;
    if (event.type != InputEventType::MouseMove)
    {
        // A second click of a pair is a double click where the window class asks for them.
        const bool doubleClick =
            down && target.doubleClicks && event.clicks >= 2 && event.clicks % 2 == 0;
        switch (event.button)
        {
            case MouseButton::Left:
                bit = MK_LBUTTON;
                message = !down ? WM_LBUTTONUP : doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                break;
            case MouseButton::Right:
                bit = MK_RBUTTON;
                message = !down ? WM_RBUTTONUP : doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
                break;
            case MouseButton::Middle:
                bit = MK_MBUTTON;
                message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                break;
            // Other buttons give no message and leave the state untouched.
            default:
                return;
        }
        // Must come before MouseFlags below: a press message then includes its own button among
        // the held ones, and a release message no longer does.
        if (down)
            state.buttons |= static_cast<uint32_t>(bit);
        else
            state.buttons &= ~static_cast<uint32_t>(bit);
    }
    // The window may choose its cursor before it gets the mouse message. Its lParam holds the hit
    // area and the mouse message that caused it. A captured mouse skips this step.
    if (!target.captured && InsideClient(event, target))
        Add(out, target.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(target.window),
            MAKELPARAM(HTCLIENT, static_cast<int32_t>(message)), Delivery::Send);
    Add(out, target.window, message, MouseFlags(event, state), position);
}

void InputTranslator::TranslateWindow(const InputEvent& event, InputState& state,
                                      const TargetWindow& target,
                                      std::vector<TranslatedMessage>& out)
{
    switch (event.type)
    {
        case InputEventType::FocusGained:
            // The application-wide message goes out only when the remembered state changes, so a
            // repeated focus gain activates the window again without another broadcast. It comes
            // before the window's own activation here and after its deactivation when focus is
            // lost.
            if (!state.appActive)
            {
                state.appActive = true;
                Add(out, HWND_BROADCAST, WM_ACTIVATEAPP, TRUE, 0, Delivery::Send);
            }
            Add(out, target.window, WM_ACTIVATE, WA_ACTIVE, 0, Delivery::Send);
            break;
        case InputEventType::FocusLost:
            Add(out, target.window, WM_ACTIVATE, WA_INACTIVE, 0, Delivery::Send);
            if (state.appActive)
            {
                state.appActive = false;
                Add(out, HWND_BROADCAST, WM_ACTIVATEAPP, FALSE, 0, Delivery::Send);
            }
            break;
        case InputEventType::Minimized:
            // The flag describes the window before this event, so a repeated minimize sends
            // nothing.
            if (!target.minimized)
                Add(out, target.window, WM_SIZE, SIZE_MINIMIZED, 0, Delivery::Send);
            break;
        case InputEventType::Restored:
            if (target.minimized)
            {
                Add(out, target.window, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(target.clientSize.cx, target.clientSize.cy), Delivery::Send);
                Add(out, target.window, WM_PAINT, 0, 0, Delivery::Invalidate);
            }
            break;
        case InputEventType::Moved:
            // A move to the position already known is not reported.
            if (event.x != target.clientOrigin.x || event.y != target.clientOrigin.y)
                Add(out, target.window, WM_MOVE, 0, MAKELPARAM(event.x, event.y), Delivery::Send);
            break;
        case InputEventType::Exposed:
            Add(out, target.window, WM_PAINT, 0, 0, Delivery::Invalidate);
            break;
        case InputEventType::CloseRequested:
            // A close request takes the route of the system menu's Close command instead of a
            // direct WM_CLOSE.
            Add(out, target.window, WM_SYSCOMMAND, SC_CLOSE, 0, Delivery::Send);
            break;
        default:
            break;
    }
}

} // namespace Platform
