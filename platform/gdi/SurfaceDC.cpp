/*
 * Checks a surface description, then registers a device context that draws straight into its
 * pixels; the handle table owns that context until DeleteSurfaceDC.
 */
#include "platform/gdi/SurfaceDC.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/PixelFormat.h"
#include "platform/gdi/SurfacePixels.h"

#include <memory>

HDC CreateSurfaceDC(const SurfaceDCDesc& desc)
{
    const auto format =
        Gdi::PixelFormat::FromMasks(desc.bitsPerPixel, desc.redMask, desc.greenMask, desc.blueMask);
    // An unsupported format stops the test before it is dereferenced. The row size is computed in
    // 64 bits so a huge width cannot overflow; 640 pixels of 4 bytes need a pitch of at least
    // 2560.
    if (!format || desc.bits == nullptr || desc.width <= 0 || desc.height <= 0 ||
        desc.pitch < static_cast<int64_t>(desc.width) * format->BytesPerPixel())
    {
        return nullptr;
    }
    const Gdi::SurfacePixels pixels(desc.bits, desc.width, desc.height, desc.pitch, *format);
    return Gdi::HandleTable::Instance().AddContext(
        std::make_unique<Gdi::DeviceContext>(pixels, desc.bitsPerPixel));
}

void DeleteSurfaceDC(HDC dc)
{
    Gdi::HandleTable::Instance().DeleteContext(dc);
}
