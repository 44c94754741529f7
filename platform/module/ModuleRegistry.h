#pragma once

#include "platform/module/Module.h"

#include <string>
#include <vector>

struct PlatformExport
{
    const char* name;
    FARPROC address;
};

// Makes a built-in module loadable by name; returns true so that it can initialise a
// static flag. Module names compare case-insensitively, export names exactly. Registering
// a name again replaces its exports.
bool PlatformRegisterModule(const char* name, const std::vector<PlatformExport>& exports);

// The name a loaded module was registered under, empty for an unknown handle.
std::string PlatformModuleName(HMODULE module);

// For tests: make a module unloadable, or load a fake in its place, until restored.
void PlatformHideModule(const char* name);
void PlatformFakeModule(const char* name, const std::vector<PlatformExport>& exports);
void PlatformRestoreModule(const char* name);
void PlatformRestoreAllModules();

template <typename Function> FARPROC PlatformExportOf(Function* function)
{
    return reinterpret_cast<FARPROC>(function);
}
