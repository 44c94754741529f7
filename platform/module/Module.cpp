/*
 * Passes the Windows-style module calls straight to the one ModuleTable, which does the lookup,
 * counting and error reporting.
 */
#include "platform/module/Module.h"

#include "platform/module/ModuleTable.h"

HMODULE LoadLibraryA(LPCSTR fileName)
{
    return ModuleTable::Instance().Load(fileName);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    return ModuleTable::Instance().Find(module, procName);
}

BOOL FreeLibrary(HMODULE module)
{
    return ModuleTable::Instance().Free(module);
}
