/*
 * Implements the two entry points that make a display object, and registers them as exports of the
 * "ddraw.dll" module during static initialization. Both ignore the driver, clear the out pointer
 * before they refuse aggregation, and return a failure chosen in the hooks before anything is
 * allocated. The caller owns the one reference a new object starts with.
 */
#include "platform/ddraw/DirectDrawHooks.h"
#include "platform/ddraw/DirectDrawInterfaces.h"
#include "platform/ddraw/DirectDrawObject.h"
#include "platform/module/ModuleRegistry.h"

HRESULT DirectDrawCreate(GUID* /*driver*/, LPDIRECTDRAW* directDraw, IUnknown* outer)
{
    if (directDraw == nullptr)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    const HRESULT hooked = Platform::GetDirectDrawHooks().createResult;
    if (FAILED(hooked))
        return hooked;
    *directDraw = static_cast<IDirectDraw*>(new Platform::DirectDrawObject());
    return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* /*driver*/, LPVOID* directDraw, REFIID iid, IUnknown* outer)
{
    if (directDraw == nullptr)
        return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    // Only the newer interface is handed out here. The pointer leaves as void*, so the cast below
    // must name exactly the interface that was asked for.
    if (iid != IID_IDirectDraw7)
        return DDERR_INVALIDPARAMS;
    const HRESULT hooked = Platform::GetDirectDrawHooks().createResult;
    if (FAILED(hooked))
        return hooked;
    *directDraw = static_cast<IDirectDraw7*>(new Platform::DirectDrawObject());
    return DD_OK;
}

namespace
{
const bool gRegistered = PlatformRegisterModule(
    "ddraw.dll", {{"DirectDrawCreate", PlatformExportOf(&DirectDrawCreate)},
                  {"DirectDrawCreateEx", PlatformExportOf(&DirectDrawCreateEx)}});
} // namespace
