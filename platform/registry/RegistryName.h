#pragma once

#include <string>
#include <vector>

// The form under which key and value names are compared: ASCII letters in lower case,
// every other byte as it is.
std::string RegistryFoldedName(const std::string& name);

// The names of a key path split at '\'; empty parts (doubled or trailing separators) are
// skipped.
std::vector<std::string> RegistryPathNames(const char* path);
