#pragma once

#include <string>

// Matches a file name against a pattern of '*' (any run, also empty) and '?' (one
// character); other characters compare exactly. As on the system the program was written
// for, a pattern ending in ".*" also matches names without that extension, so "*.*"
// matches every name.
bool PlatformWildcardMatch(const std::string& pattern, const std::string& name);
