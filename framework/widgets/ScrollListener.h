#pragma once

#include <cstdint>

namespace Vela
{

// Receives the position of a scrollbar whenever it moves.
class ScrollListener
{
public:
    virtual ~ScrollListener() = default;

    virtual void ScrollPosition(int32_t /*id*/, double /*position*/) {}
};

} // namespace Vela
