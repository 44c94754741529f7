#pragma once

#include <cstdint>

namespace Platform
{

// Maps a key of the display library to its virtual-key code; 0 for keys without one.
class VirtualKeyMap
{
public:
    static int32_t FromKey(int32_t keyCode, int32_t scanCode);
};

} // namespace Platform
