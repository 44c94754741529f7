/*
 * Keeps the program's built-in modules as reference-counted records and hands out their addresses
 * as handles. Names are looked up in lower case, first among the test overrides and then among the
 * registered modules, so an override wins until it is restored. A handle is followed only after
 * Loaded has found it among the known records with a reference left, so Load must come before
 * Find, Free or NameOf. One mutex guards all of this; the private helpers MakeModule and Loaded
 * take no lock and rely on the caller holding it.
 */
#include "platform/module/ModuleTable.h"

#include "platform/process/LastError.h"

#include <cctype>

namespace
{
std::string LowerCase(const char* text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// "_Name@12" -> "Name": the decorated form of a stdcall export; empty when not decorated.
std::string Undecorated(const std::string& name)
{
    // For "_Name@12" the '@' is at 5, so the 4 characters from index 1 are kept. "_@12" is refused
    // because at is 1 and no name would be left.
    const size_t at = name.rfind('@');
    if (name.size() < 2 || name[0] != '_' || at == std::string::npos || at < 2 ||
        at + 1 == name.size())
    {
        return std::string();
    }
    for (size_t i = at + 1; i < name.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
        {
            return std::string();
        }
    }
    return name.substr(1, at - 1);
}
} // namespace

ModuleTable& ModuleTable::Instance()
{
    // Built on first use so that registrations from any static initialiser find it, and never
    // destroyed so that libraries freed from static destructors still find it.
    static ModuleTable* table = new ModuleTable();
    return *table;
}

ModuleTable::Module* ModuleTable::MakeModule(const char* name,
                                             const std::vector<PlatformExport>& exports)
{
    auto module = std::make_unique<Module>();
    module->name = name;
    for (const PlatformExport& entry : exports)
    {
        module->exports[entry.name] = entry.address;
    }
    Module* made = module.get();
    // Nothing removes a record from this list, so its address is never reused for another module.
    mAllModules.push_back(std::move(module));
    mKnown.insert(made);
    return made;
}

void ModuleTable::Register(const char* name, const std::vector<PlatformExport>& exports)
{
    std::lock_guard<std::mutex> guard(mLock);
    const std::string key = LowerCase(name);
    auto found = mRegistered.find(key);
    if (found != mRegistered.end())
    {
        // The record is refilled, not replaced, so handles loaded earlier see the new exports too.
        found->second->exports.clear();
        for (const PlatformExport& entry : exports)
        {
            found->second->exports[entry.name] = entry.address;
        }
        return;
    }
    mRegistered[key] = MakeModule(name, exports);
}

void ModuleTable::Hide(const char* name)
{
    std::lock_guard<std::mutex> guard(mLock);
    mOverrides[LowerCase(name)] = Override{true, nullptr};
}

void ModuleTable::Fake(const char* name, const std::vector<PlatformExport>& exports)
{
    std::lock_guard<std::mutex> guard(mLock);
    // Each call makes a new record; handles to an earlier fake keep that fake's exports.
    mOverrides[LowerCase(name)] = Override{false, MakeModule(name, exports)};
}

void ModuleTable::Restore(const char* name)
{
    std::lock_guard<std::mutex> guard(mLock);
    mOverrides.erase(LowerCase(name));
}

void ModuleTable::RestoreAll()
{
    std::lock_guard<std::mutex> guard(mLock);
    mOverrides.clear();
}

HMODULE ModuleTable::Load(const char* name)
{
    if (name == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(mLock);
    const std::string key = LowerCase(name);
    Module* module = nullptr;
    auto overridden = mOverrides.find(key);
    if (overridden != mOverrides.end())
    {
        // Null for a hidden module, which then fails below like an unregistered one, even if the
        // name is registered.
        module = overridden->second.fake;
    }
    else
    {
        auto found = mRegistered.find(key);
        module = found == mRegistered.end() ? nullptr : found->second;
    }
    if (module == nullptr)
    {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++module->references;
    return reinterpret_cast<HMODULE>(module);
}

ModuleTable::Module* ModuleTable::Loaded(HMODULE handle)
{
    Module* module = reinterpret_cast<Module*>(handle);
    // The set is searched by address before the pointer is followed, so a foreign handle is never
    // dereferenced.
    if (mKnown.count(module) == 0 || module->references <= 0)
    {
        return nullptr;
    }
    return module;
}

FARPROC ModuleTable::Find(HMODULE handle, const char* procName)
{
    std::lock_guard<std::mutex> guard(mLock);
    Module* module = Loaded(handle);
    if (module == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Small values stand for export ordinals, which no built-in module has.
    if (reinterpret_cast<uintptr_t>(procName) < 0x10000)
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    auto found = module->exports.find(procName);
    if (found == module->exports.end())
    {
        // The exact name has been tried first, so an export registered in decorated form wins over
        // its bare name.
        const std::string bare = Undecorated(procName);
        if (!bare.empty())
        {
            found = module->exports.find(bare);
        }
    }
    if (found == module->exports.end())
    {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return found->second;
}

BOOL ModuleTable::Free(HMODULE handle)
{
    std::lock_guard<std::mutex> guard(mLock);
    Module* module = Loaded(handle);
    if (module == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // At 0 the handle is refused, but the record stays, and a later Load of it gives the same
    // handle again.
    --module->references;
    return TRUE;
}

std::string ModuleTable::NameOf(HMODULE handle)
{
    std::lock_guard<std::mutex> guard(mLock);
    Module* module = Loaded(handle);
    return module == nullptr ? std::string() : module->name;
}
