#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform
{

// For tests: answers host name look-ups instead of the system's resolver. The hook returns
// false for a name it does not know (the look-up then fails with WSAHOST_NOT_FOUND); an
// empty hook gives the look-ups back to the system.
using HostLookupHook =
    std::function<bool(const std::string& name, std::vector<uint32_t>* addressesNetOrder)>;
void SetHostLookupHook(HostLookupHook hook);

// How many sockets are open now; for tests that check nothing is left behind.
int32_t OpenSocketCount();

} // namespace Platform
