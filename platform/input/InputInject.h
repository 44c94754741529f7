#pragma once

#include "platform/input/InputEvent.h"

namespace Platform
{
// Feeds an event through the display library's own event queue, as if the user had made it;
// it becomes messages at the next read of the message queue.
bool InjectInput(const InputEvent& event);
} // namespace Platform
