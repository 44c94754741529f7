#pragma once

#include <cstdint>

namespace Vela
{

// Receives a slider's value, 0 to 1.
class SliderListener
{
public:
    virtual ~SliderListener() = default;

    virtual void SliderVal(int32_t /*id*/, double /*value*/) {}
};

} // namespace Vela
