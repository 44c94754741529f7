/*
 * Resolves the two DirectDraw creation functions by name from a module handle the caller supplies
 * and keeps them in static pointers.
 */
#include "framework/display/DirectDrawEntryPoints.h"

#include "platform/module/Module.h"

namespace Vela
{

LPDIRECTDRAWCREATE DirectDrawEntryPoints::sDirectDrawCreate = nullptr;
LPDIRECTDRAWCREATEEX DirectDrawEntryPoints::sDirectDrawCreateEx = nullptr;

void DirectDrawEntryPoints::LookUp(HMODULE module)
{
    // Cleared first, so a call with a null module cannot leave pointers from an earlier one.
    sDirectDrawCreate = nullptr;
    sDirectDrawCreateEx = nullptr;
    if (!module)
        return;
    sDirectDrawCreate =
        reinterpret_cast<LPDIRECTDRAWCREATE>(GetProcAddress(module, "DirectDrawCreate"));
    sDirectDrawCreateEx =
        reinterpret_cast<LPDIRECTDRAWCREATEEX>(GetProcAddress(module, "DirectDrawCreateEx"));
}

} // namespace Vela
