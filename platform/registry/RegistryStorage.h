#pragma once

#include <string>

// The store lives in $XDG_CONFIG_HOME/vela/registry.dat (default ~/.config). This drops
// what is in memory and reads the file again, from the location the environment names now.
// Open keys stay usable.
void PlatformRegistryReload();

// The store file now in use; empty when no location could be found (the store then lives
// in memory only).
std::string PlatformRegistryFilePath();
