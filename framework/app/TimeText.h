#pragma once

#include <string>

namespace Vela
{

// The local time in the fixed form "Mon Jan 05 09:03:07 2026", for the
// headers of the developer reports.
std::string LocalTimeText();

} // namespace Vela
