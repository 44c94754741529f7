/*
 * Forwards registration and the test overrides to the shared ModuleTable, which does its own
 * locking, so these calls need none.
 */
#include "platform/module/ModuleRegistry.h"

#include "platform/module/ModuleTable.h"

bool PlatformRegisterModule(const char* name, const std::vector<PlatformExport>& exports)
{
    ModuleTable::Instance().Register(name, exports);
    return true;
}

std::string PlatformModuleName(HMODULE module)
{
    return ModuleTable::Instance().NameOf(module);
}

void PlatformHideModule(const char* name)
{
    ModuleTable::Instance().Hide(name);
}

// A name has one override at a time, so faking a hidden module makes it loadable again.
void PlatformFakeModule(const char* name, const std::vector<PlatformExport>& exports)
{
    ModuleTable::Instance().Fake(name, exports);
}

void PlatformRestoreModule(const char* name)
{
    ModuleTable::Instance().Restore(name);
}

void PlatformRestoreAllModules()
{
    ModuleTable::Instance().RestoreAll();
}
