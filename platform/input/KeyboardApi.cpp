#include "platform/input/KeyboardApi.h"

#include "platform/window/MessagePump.h"

int16_t GetKeyState(int32_t virtualKey)
{
    return Platform::MessagePump::Instance().KeyState(virtualKey);
}

int16_t GetAsyncKeyState(int32_t virtualKey)
{
    // Only the down bit has a meaning here.
    return static_cast<int16_t>(Platform::MessagePump::Instance().KeyState(virtualKey) & 0x8000);
}
