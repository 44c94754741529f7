#pragma once

#include "platform/ddraw/DirectDrawInterfaces.h"

#include <vector>

namespace Platform
{

// Blt of a frame that changed only in parts: a plain copy (same size, no key) of the parts
// (source coordinates) of sourceRect onto destRect, told to the screen as one change.
// Onto a back buffer the caller vouches that it is alike with the page shown outside the
// parts: the flip then tells the screen only the parts.
// Surfaces of another implementation are refused (DDERR_INVALIDOBJECT).
HRESULT BltParts(IDirectDrawSurface* dest, const RECT& destRect, IDirectDrawSurface* source,
                 const RECT& sourceRect, const std::vector<RECT>& parts);

} // namespace Platform
