#include "platform/imagehlp/LoadedModules.h"

#include <link.h>
#include <unistd.h>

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

std::string ProgramPath()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return std::string();
    path.resize(static_cast<size_t>(length));
    return path;
}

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
    module.path = name != nullptr && name[0] != '\0' ? std::string(name) : ProgramPath();
    search.found = true;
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
