#pragma once

#include "platform/Types.h"

// Modules are built into the program and registered by name (see ModuleRegistry.h);
// loading one by name hands out its table of exported functions. An entry is cast to its
// real type by the caller; void (*)() converts to and from any function type without warning.
typedef void (*FARPROC)();

HMODULE LoadLibraryA(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
