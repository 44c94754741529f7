#pragma once

#include "platform/exception/FaultFrames.h"

#include <vector>

namespace Platform
{
// The fault being reported, as the signal handler captured it.
namespace FaultState
{
// The frames from the failing instruction outwards; empty while no report runs.
std::vector<UnwoundFrame> Frames();
} // namespace FaultState
} // namespace Platform
