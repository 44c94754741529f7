/*
 * Translates SDL events into the layer's input events and back, without keeping any state. ToInput
 * and ToSdl switch on the event type and fill in only the fields that type uses; small helpers map
 * modifiers, mouse buttons and window events in each direction. The caller supplies the lookups
 * between SDL window ids and handles, and for events without modifiers of their own the modifier
 * state as well. Both directions return false for what they cannot express, and the output must
 * then be ignored.
 */
#include "platform/window/sdl/SdlEventConverter.h"

#include "platform/input/KeyCodes.h"

#include <cstring>

namespace Platform
{

// Key codes are copied across without a table in both directions, so the two numberings have to be
// equal. These checks sample a few keys from different ranges; a new key code needs the SDL value
// too.
static_assert(KeyCode::F10 == SDLK_F10 && KeyCode::Keypad1 == SDLK_KP_1 &&
                  KeyCode::LeftAlt == SDLK_LALT && KeyCode::Delete == SDLK_DELETE &&
                  KeyCode::RightGui == SDLK_RGUI && KeyCode::Up == SDLK_UP,
              "key numbering must match the display library");
// Scan codes are copied or cast in the same way and depend on the same agreement.
static_assert(ScanCode::A == SDL_SCANCODE_A && ScanCode::Slash == SDL_SCANCODE_SLASH &&
                  ScanCode::NonUsBackslash == SDL_SCANCODE_NONUSBACKSLASH,
              "key position numbering must match the display library");

// Folds left and right Shift, and left and right Ctrl, into one flag each, but keeps the two Alt
// keys apart.
uint16_t SdlEventConverter::Modifiers(uint16_t sdl)
{
    uint16_t modifiers = 0;
    if (sdl & KMOD_SHIFT)
        modifiers |= InputModifier::Shift;
    if (sdl & KMOD_CTRL)
        modifiers |= InputModifier::Ctrl;
    if (sdl & KMOD_LALT)
        modifiers |= InputModifier::LeftAlt;
    // KMOD_MODE is the AltGr key, which counts as the right Alt.
    if (sdl & (KMOD_RALT | KMOD_MODE))
        modifiers |= InputModifier::RightAlt;
    if (sdl & KMOD_CAPS)
        modifiers |= InputModifier::CapsLock;
    if (sdl & KMOD_NUM)
        modifiers |= InputModifier::NumLock;
    return modifiers;
}

// The side of Shift and Ctrl is lost in Modifiers, so the left key stands for both. Layer flags
// still survive a round trip: Shift becomes KMOD_LSHIFT, which Modifiers reads as Shift again.
uint16_t SdlEventConverter::SdlModifiers(uint16_t modifiers)
{
    uint16_t sdl = 0;
    if (modifiers & InputModifier::Shift)
        sdl |= KMOD_LSHIFT;
    if (modifiers & InputModifier::Ctrl)
        sdl |= KMOD_LCTRL;
    if (modifiers & InputModifier::LeftAlt)
        sdl |= KMOD_LALT;
    if (modifiers & InputModifier::RightAlt)
        sdl |= KMOD_RALT;
    if (modifiers & InputModifier::CapsLock)
        sdl |= KMOD_CAPS;
    if (modifiers & InputModifier::NumLock)
        sdl |= KMOD_NUM;
    return sdl;
}

namespace
{
int32_t ButtonOf(uint8_t sdlButton)
{
    switch (sdlButton)
    {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        // Zero means a button the layer has no number for, such as the extra side buttons; ToInput
        // drops the event on it.
        default:
            return 0;
    }
}

uint8_t SdlButtonOf(int32_t button)
{
    switch (button)
    {
        case MouseButton::Left:
            return SDL_BUTTON_LEFT;
        case MouseButton::Middle:
            return SDL_BUTTON_MIDDLE;
        case MouseButton::Right:
            return SDL_BUTTON_RIGHT;
        // SDL numbers its buttons from 1, so 0 can mark a button without a counterpart.
        default:
            return 0;
    }
}

// Fills in the type, and for a move the position; the caller has already set the window.
bool WindowEventToInput(const SDL_WindowEvent& window, InputEvent* input)
{
    switch (window.event)
    {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            input->type = InputEventType::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input->type = InputEventType::FocusLost;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            input->type = InputEventType::Minimized;
            return true;
        // Both mean that the window is up at a usable size, so a maximized window is reported as
        // restored. On the way back it becomes a plain SDL_WINDOWEVENT_RESTORED.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            input->type = InputEventType::Restored;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            input->type = InputEventType::Moved;
            // For a move, SDL puts the new x and y in data1 and data2.
            input->x = window.data1;
            input->y = window.data2;
            return true;
        // A window that has just been shown needs its picture as much as one that was uncovered.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            input->type = InputEventType::Exposed;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            input->type = InputEventType::CloseRequested;
            return true;
        case SDL_WINDOWEVENT_ENTER:
            input->type = InputEventType::MouseEnter;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            input->type = InputEventType::MouseLeave;
            return true;
        // The rest, size changes among them, produce no input event.
        default:
            return false;
    }
}

Uint8 SdlWindowEventOf(InputEventType type)
{
    switch (type)
    {
        case InputEventType::FocusGained:
            return SDL_WINDOWEVENT_FOCUS_GAINED;
        case InputEventType::FocusLost:
            return SDL_WINDOWEVENT_FOCUS_LOST;
        case InputEventType::Minimized:
            return SDL_WINDOWEVENT_MINIMIZED;
        case InputEventType::Restored:
            return SDL_WINDOWEVENT_RESTORED;
        case InputEventType::Moved:
            return SDL_WINDOWEVENT_MOVED;
        case InputEventType::Exposed:
            return SDL_WINDOWEVENT_EXPOSED;
        case InputEventType::CloseRequested:
            return SDL_WINDOWEVENT_CLOSE;
        case InputEventType::MouseEnter:
            return SDL_WINDOWEVENT_ENTER;
        // Serves MouseLeave and also any type not named above, because ToSdl sends everything that
        // is not key, text or mouse input through here.
        default:
            return SDL_WINDOWEVENT_LEAVE;
    }
}
} // namespace

bool SdlEventConverter::ToInput(const SDL_Event& event, const WindowOfId& windowOf,
                                uint16_t keyModifiers, InputEvent* input)
{
    *input = InputEvent();
    // The input was reset above, so fields that a case does not set keep their defaults instead of
    // values from an earlier event.
    switch (event.type)
    {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input->type =
                event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            // The lookup's answer is not checked here: if it gives null for an unknown id, the
            // event still goes out, with a null window.
            input->window = windowOf(event.key.windowID);
            input->keyCode = event.key.keysym.sym;
            input->scanCode = event.key.keysym.scancode;
            // A key event carries the modifier state of its own moment, so keyModifiers is not
            // used for it.
            input->modifiers = Modifiers(event.key.keysym.mod);
            input->repeat = event.key.repeat != 0;
            return true;
        case SDL_TEXTINPUT:
            input->type = InputEventType::Text;
            input->window = windowOf(event.text.windowID);
            // The copy takes the size of the destination, here and in ToSdl, so the two text
            // arrays must have the same length. The last byte is then forced to zero so that the
            // text ends even if it filled the array.
            std::memcpy(input->text, event.text.text, sizeof(input->text));
            input->text[sizeof(input->text) - 1] = '\0';
            input->modifiers = Modifiers(keyModifiers);
            return true;
        case SDL_MOUSEMOTION:
            input->type = InputEventType::MouseMove;
            input->window = windowOf(event.motion.windowID);
            input->x = event.motion.x;
            input->y = event.motion.y;
            input->modifiers = Modifiers(keyModifiers);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input->type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown
                                                            : InputEventType::MouseButtonUp;
            input->window = windowOf(event.button.windowID);
            input->button = ButtonOf(event.button.button);
            input->clicks = event.button.clicks;
            input->x = event.button.x;
            input->y = event.button.y;
            input->modifiers = Modifiers(keyModifiers);
            // The other fields are already filled in by now, but a button that mapped to 0 still
            // makes the event count as none.
            return input->button != 0;
        case SDL_MOUSEWHEEL:
        {
            input->type = InputEventType::MouseWheel;
            input->window = windowOf(event.wheel.windowID);
            // The precise value keeps the fractions of a step that touchpads and fine wheels
            // report.
            float steps = event.wheel.preciseY;
            // With a flipped direction SDL reports the opposite sign, so 1.0 becomes -1.0 and the
            // layer sees one convention.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                steps = -steps;
            input->wheelY = steps;
            input->x = event.wheel.mouseX;
            input->y = event.wheel.mouseY;
            input->modifiers = Modifiers(keyModifiers);
            return true;
        }
        case SDL_WINDOWEVENT:
            input->window = windowOf(event.window.windowID);
            return WindowEventToInput(event.window, input);
        default:
            return false;
    }
}

bool SdlEventConverter::ToSdl(const InputEvent& input, const IdOfWindow& idOf, SDL_Event* event)
{
    // Fields not set below stay zero. For the wheel that means SDL_MOUSEWHEEL_NORMAL, so ToInput
    // does not flip the sign on the way back.
    std::memset(event, 0, sizeof(*event));
    const uint32_t id = idOf(input.window);
    switch (input.type)
    {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            event->type = input.type == InputEventType::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event->key.windowID = id;
            event->key.state = input.type == InputEventType::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event->key.repeat = input.repeat ? 1 : 0;
            event->key.keysym.sym = input.keyCode;
            event->key.keysym.scancode = static_cast<SDL_Scancode>(input.scanCode);
            // Only key events take modifiers along. Those of text and mouse input are dropped
            // here, and ToInput gives such events whatever keyModifiers its caller passes, so a
            // test that wants Shift with a click has to send the Shift key first.
            event->key.keysym.mod = SdlModifiers(input.modifiers);
            return true;
        case InputEventType::Text:
            event->type = SDL_TEXTINPUT;
            event->text.windowID = id;
            std::memcpy(event->text.text, input.text, sizeof(event->text.text));
            event->text.text[sizeof(event->text.text) - 1] = '\0';
            return true;
        case InputEventType::MouseMove:
            event->type = SDL_MOUSEMOTION;
            event->motion.windowID = id;
            event->motion.x = input.x;
            event->motion.y = input.y;
            return true;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            event->type = input.type == InputEventType::MouseButtonDown ? SDL_MOUSEBUTTONDOWN
                                                                        : SDL_MOUSEBUTTONUP;
            event->button.windowID = id;
            event->button.button = SdlButtonOf(input.button);
            event->button.state =
                input.type == InputEventType::MouseButtonDown ? SDL_PRESSED : SDL_RELEASED;
            event->button.clicks = static_cast<Uint8>(input.clicks);
            event->button.x = input.x;
            event->button.y = input.y;
            // SDL has no button 0, so an unknown button is refused, although the event has been
            // filled in.
            return event->button.button != 0;
        case InputEventType::MouseWheel:
            event->type = SDL_MOUSEWHEEL;
            event->wheel.windowID = id;
            event->wheel.preciseY = input.wheelY;
            // The cast cuts towards zero: 0.5 becomes 0 and -1.5 becomes -1. ToInput reads
            // preciseY, so nothing is lost on the way back.
            event->wheel.y = static_cast<Sint32>(input.wheelY);
            event->wheel.mouseX = input.x;
            event->wheel.mouseY = input.y;
            return true;
        default:
            event->type = SDL_WINDOWEVENT;
            event->window.windowID = id;
            event->window.event = SdlWindowEventOf(input.type);
            // These are the position for a move; for the other window events they just carry
            // whatever x and y the input had.
            event->window.data1 = input.x;
            event->window.data2 = input.y;
            return true;
    }
}

} // namespace Platform
