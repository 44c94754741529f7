#pragma once

#include "platform/module/ModuleRegistry.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// Every module the program can load, with the test overrides in force. Module records live
// as long as the process so that a handle never dangles, even past a restore.
class ModuleTable
{
public:
    static ModuleTable& Instance();

    void Register(const char* name, const std::vector<PlatformExport>& exports);
    void Hide(const char* name);
    void Fake(const char* name, const std::vector<PlatformExport>& exports);
    void Restore(const char* name);
    void RestoreAll();

    HMODULE Load(const char* name);
    FARPROC Find(HMODULE module, const char* procName);
    BOOL Free(HMODULE module);
    std::string NameOf(HMODULE module);

private:
    struct Module
    {
        std::string name;
        std::map<std::string, FARPROC> exports;
        int references = 0;
    };
    struct Override
    {
        bool hidden = false;
        Module* fake = nullptr;
    };

    ModuleTable() = default;
    Module* MakeModule(const char* name, const std::vector<PlatformExport>& exports);
    Module* Loaded(HMODULE module);

    std::mutex mLock;
    std::vector<std::unique_ptr<Module>> mAllModules;
    std::set<const Module*> mKnown;
    std::map<std::string, Module*> mRegistered; // by lower-case name
    std::map<std::string, Override> mOverrides;
};
