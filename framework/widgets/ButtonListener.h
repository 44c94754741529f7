#pragma once

#include <cstdint>

namespace Vela
{

// Receives the events of the buttons it owns; every call carries the button's id.
class ButtonListener
{
public:
    virtual ~ButtonListener() = default;

    virtual void ButtonPressWithCount(int32_t id, int32_t /*clickCode*/) { ButtonPress(id); }
    virtual void ButtonPress(int32_t /*id*/) {}
    virtual void ButtonDepress(int32_t /*id*/) {}
    // Once per update while the button is held down under the pointer.
    virtual void ButtonDownTick(int32_t /*id*/) {}
    virtual void ButtonMouseEnter(int32_t /*id*/) {}
    virtual void ButtonMouseLeave(int32_t /*id*/) {}
    virtual void ButtonMouseMove(int32_t /*id*/, int32_t /*x*/, int32_t /*y*/) {}
};

} // namespace Vela
