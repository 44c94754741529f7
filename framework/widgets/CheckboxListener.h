#pragma once

#include <cstdint>

namespace Vela
{

// Receives the state of a checkbox whenever it is toggled.
class CheckboxListener
{
public:
    virtual ~CheckboxListener() = default;

    virtual void CheckboxChecked(int32_t /*id*/, bool /*checked*/) {}
};

} // namespace Vela
