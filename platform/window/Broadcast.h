#pragma once

#include "platform/Types.h"

namespace Platform
{
// Posts a message to every top-level window of this process only.
void PostToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam);
} // namespace Platform
