#pragma once

#include "platform/Types.h"

#include <functional>
#include <string>

// Text for the developer, which goes where an attached debugger would take it:
// nowhere by default; to stderr when the environment has VELA_DEBUG_OUTPUT=1,
// every line there ending in "\n" whatever the caller ended it with.
void OutputDebugStringA(LPCSTR text);

namespace Platform
{

// Test hook: sees every text given to OutputDebugStringA exactly as given,
// whether or not it also goes to stderr. An empty hook stops it.
using DebugOutputHook = std::function<void(const std::string& text)>;
void SetDebugOutputHook(DebugOutputHook hook);

// The text as it goes to stderr: CR LF and lone CR become LF.
std::string DebugOutputLines(const char* text);

} // namespace Platform
