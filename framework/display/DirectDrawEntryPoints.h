#pragma once

#include "platform/ddraw/DirectDrawInterfaces.h"

namespace Vela
{

// The two creation functions of the "ddraw.dll" module, kept for the whole
// process; the newer one may be missing.
class DirectDrawEntryPoints
{
public:
    static LPDIRECTDRAWCREATE sDirectDrawCreate;
    static LPDIRECTDRAWCREATEEX sDirectDrawCreateEx;

    // Looks both up in the loaded module; a missing module leaves both null.
    static void LookUp(HMODULE module);
};

} // namespace Vela
