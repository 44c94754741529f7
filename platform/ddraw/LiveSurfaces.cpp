/*
 * Gives a view of the display from outside: it walks the surface registry to describe surfaces or
 * mark them lost, and copies screen pixels out through the emulated screen.
 */
#include "platform/ddraw/LiveSurfaces.h"

#include "platform/ddraw/DirectDrawSurfaceObject.h"
#include "platform/ddraw/SurfaceRegistry.h"
#include "platform/desktop/EmulatedScreen.h"

namespace Platform
{

std::vector<SurfaceInfo> LiveSurfaces()
{
    std::vector<SurfaceInfo> surfaces;
    SurfaceRegistry::Instance().ForEach(
        [&](DirectDrawSurfaceObject& surface)
        {
            // Held for the whole callback, so that size, format and pitch come from one buffer,
            // which stays alive while it is read.
            std::shared_ptr<PixelBuffer> pixels = surface.Pixels();
            SurfaceInfo info;
            info.width = pixels->Width();
            info.height = pixels->Height();
            info.bitsPerPixel = static_cast<int32_t>(pixels->Format().dwRGBBitCount);
            info.pitch = pixels->Pitch();
            info.caps = surface.Caps();
            info.primary = surface.IsPrimary();
            // Also true while a device context from GetDC is out.
            info.locked = surface.IsLockedNow();
            surfaces.push_back(info);
        });
    return surfaces;
}

void LoseAllSurfaces()
{
    // Only sets a flag on the surface; its pixels stay as they are.
    SurfaceRegistry::Instance().ForEach([](DirectDrawSurfaceObject& surface)
                                        { surface.MarkLost(); });
}

std::vector<uint32_t> ScreenPixels(const RECT& region)
{
    std::vector<uint32_t> pixels;
    EmulatedScreen::Instance().CopyRegion(region, pixels);
    return pixels;
}

} // namespace Platform
