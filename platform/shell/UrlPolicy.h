#pragma once

#include <string>

namespace Platform
{

// Which addresses may be handed to the desktop: http, https and mailto only, of sane length and
// without spaces or control characters, so that nothing can pass as an option or a command.
class UrlPolicy
{
public:
    static bool Allowed(const std::string& address);
};

} // namespace Platform
