#pragma once

#include <string>

// Paths keep whichever separators the program gave them; only here, at the file-system
// call, does each '\' become '/'.
std::string PlatformNativePath(const char* path);
