#pragma once

#include "platform/input/InputEvent.h"

#include <SDL.h>

#include <functional>

namespace Platform
{

// Between the display library's events and the layer's input events, both ways (the way back
// lets tests feed events through the library's own queue).
class SdlEventConverter
{
public:
    using WindowOfId = std::function<HWND(uint32_t)>;
    using IdOfWindow = std::function<uint32_t(HWND)>;

    // False for events that become no input event. Text and mouse events carry no modifier
    // keys: they get `keyModifiers`, those of the key event before them in the queue.
    static bool ToInput(const SDL_Event& event, const WindowOfId& windowOf, uint16_t keyModifiers,
                        InputEvent* input);
    static bool ToSdl(const InputEvent& input, const IdOfWindow& idOf, SDL_Event* event);

    static uint16_t Modifiers(uint16_t sdlModifiers);
    static uint16_t SdlModifiers(uint16_t modifiers);
};

} // namespace Platform
