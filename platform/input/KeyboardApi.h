#pragma once

#include "platform/Types.h"

// Key and mouse button states by virtual-key code: the top bit (negative value) while down,
// the low bit while a lock key is toggled on.
int16_t GetKeyState(int32_t virtualKey);
int16_t GetAsyncKeyState(int32_t virtualKey);
