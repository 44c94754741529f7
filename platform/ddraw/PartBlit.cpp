/*
 * Hands a blit of changed parts from the plain interfaces to the destination's own object. A null
 * pointer fails the casts just as a foreign surface does.
 */
#include "platform/ddraw/PartBlit.h"

#include "platform/ddraw/DirectDrawSurfaceObject.h"

namespace Platform
{

HRESULT BltParts(IDirectDrawSurface* dest, const RECT& destRect, IDirectDrawSurface* source,
                 const RECT& sourceRect, const std::vector<RECT>& parts)
{
    auto* to = dynamic_cast<DirectDrawSurfaceObject*>(dest);
    auto* from = dynamic_cast<DirectDrawSurfaceObject*>(source);
    if (to == nullptr || from == nullptr)
        return DDERR_INVALIDOBJECT;
    return to->BltParts(destRect, from, sourceRect, parts);
}

} // namespace Platform
