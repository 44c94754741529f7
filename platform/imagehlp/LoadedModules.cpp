/*
 * Finds the module that holds an address by having dl_iterate_phdr call Visit for one loaded
 * object after another until one matches. A Search carries the address in and the outcome back,
 * and the caller's module is written only on a match.
 */
#include "platform/imagehlp/LoadedModules.h"

#include "platform/process/Process.h"

#include <link.h>

namespace Platform
{

namespace
{
struct Search
{
    uintptr_t address;
    LoadedModule* module;
    bool found;
};

int Visit(dl_phdr_info* info, size_t /*size*/, void* argument)
{
    Search& search = *static_cast<Search*>(argument);
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const uintptr_t start = info->dlpi_addr + header.p_vaddr;
        low = start < low ? start : low;
        high = start + header.p_memsz > high ? start + header.p_memsz : high;
    }
    // The range is half-open, so the end address itself is outside. An object without loadable
    // segments leaves low at its maximum and is skipped.
    if (low == UINTPTR_MAX || search.address < low || search.address >= high)
        return 0;
    LoadedModule& module = *search.module;
    module.base = info->dlpi_addr;
    module.lowest = low;
    module.segments.clear();
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD)
            module.segments.push_back({header.p_vaddr, header.p_memsz, header.p_filesz});
    }
    const char* name = info->dlpi_name;
    // The loader gives the main program an empty name, so its path comes from ExecutablePath.
    module.path = name != nullptr && name[0] != '\0' ? std::string(name) : ExecutablePath();
    search.found = true;
    // A nonzero result stops dl_iterate_phdr.
    return 1;
}
} // namespace

bool FindLoadedModule(uintptr_t address, LoadedModule* module)
{
    Search search = {address, module, false};
    dl_iterate_phdr(Visit, &search);
    return search.found;
}

} // namespace Platform
