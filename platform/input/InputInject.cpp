/*
 * Hands an event to the video backend and returns its answer.
 */
#include "platform/input/InputInject.h"

#include "platform/window/VideoBackend.h"

namespace Platform
{
bool InjectInput(const InputEvent& event)
{
    return Video().PushEvent(event);
}
} // namespace Platform
