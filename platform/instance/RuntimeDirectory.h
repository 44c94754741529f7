#pragma once

#include <string>

namespace Platform
{

// The per-user folder for lock files and sockets: $XDG_RUNTIME_DIR/vela, or /tmp/vela-<uid>
// when the variable is not set. The folder must belong to the user and be closed to others.
class RuntimeDirectory
{
public:
    // Empty when no safe folder can be had.
    static std::string Path();
    // A short file name for a free-form object name (case-insensitive).
    static std::string FileNameFor(const std::string& prefix, const std::string& objectName,
                                   const std::string& suffix);
};

} // namespace Platform
