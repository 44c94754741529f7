#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// One loaded segment of a module, as its program header gives it: addresses are relative
// to the module's load base.
struct LoadedSegment
{
    uintptr_t virtualAddress = 0;
    uintptr_t memorySize = 0;
    uintptr_t fileSize = 0;
};

// The program or a shared library as it is loaded in this process.
struct LoadedModule
{
    uintptr_t base = 0;                  // what the segments' addresses are relative to
    uintptr_t lowest = 0;                // the lowest address the module occupies
    std::string path;                    // the full path of its file
    std::vector<LoadedSegment> segments; // its loadable segments, in header order
};

// The module whose address range (from its first to the end of its last segment) holds the
// address; false when the address lies in no module. Reads only the loader's tables.
bool FindLoadedModule(uintptr_t address, LoadedModule* module);

} // namespace Platform
