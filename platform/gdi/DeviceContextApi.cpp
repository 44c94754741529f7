/*
 * Turns calls on context handles into calls on DeviceContext objects kept in the shared
 * HandleTable. The creating functions add a context and DeleteDC removes it; in between, the state
 * calls look the handle up each time and keep nothing themselves. A failed lookup becomes the
 * failure value of the call: null, CLR_INVALID, 0 or RGN_ERROR.
 */
#include "platform/gdi/DeviceContextApi.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/HandleTable.h"

#include <memory>

using Gdi::DeviceContext;
using Gdi::HandleTable;

HDC PlatformCreateMeasuringDC(int32_t screenWidth, int32_t screenHeight, int32_t screenBitsPerPixel)
{
    // The table takes ownership; the caller holds only the handle.
    return HandleTable::Instance().AddContext(
        std::make_unique<DeviceContext>(screenWidth, screenHeight, screenBitsPerPixel));
}

HDC CreateCompatibleDC(HDC reference)
{
    if (reference == nullptr)
    {
        // A null reference gives a context with zero measures, whereas a handle that is not found
        // fails.
        return PlatformCreateMeasuringDC();
    }
    const DeviceContext* found = HandleTable::Instance().FindContext(reference);
    if (found == nullptr)
    {
        return nullptr;
    }
    // Only the three measures carry over. Font, colours, background mode and clip start at their
    // defaults, whatever the reference has set.
    return PlatformCreateMeasuringDC(found->DeviceCaps(HORZRES), found->DeviceCaps(VERTRES),
                                     found->DeviceCaps(BITSPIXEL));
}

BOOL DeleteDC(HDC context)
{
    return HandleTable::Instance().DeleteContext(context) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC context, HGDIOBJ object)
{
    const Gdi::GdiObject* found = HandleTable::Instance().FindObject(object);
    // Fonts are the one kind that can be selected; for others the context keeps the font it has.
    if (found == nullptr || found->GetKind() != Gdi::GdiObject::Kind::Font)
    {
        return nullptr;
    }
    return HandleTable::Instance().SelectFont(context, object);
}

COLORREF SetTextColor(HDC context, COLORREF color)
{
    DeviceContext* found = HandleTable::Instance().FindContext(context);
    // Stored colours have a zero top byte, so CLR_INVALID cannot be mistaken for one, not even for
    // white, 0xFFFFFF.
    return found != nullptr ? found->SetTextColor(color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC context)
{
    const DeviceContext* found = HandleTable::Instance().FindContext(context);
    return found != nullptr ? found->TextColor() : CLR_INVALID;
}

COLORREF SetBkColor(HDC context, COLORREF color)
{
    DeviceContext* found = HandleTable::Instance().FindContext(context);
    return found != nullptr ? found->SetBkColor(color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC context)
{
    const DeviceContext* found = HandleTable::Instance().FindContext(context);
    return found != nullptr ? found->BkColor() : CLR_INVALID;
}

int32_t SetBkMode(HDC context, int32_t mode)
{
    DeviceContext* found = HandleTable::Instance().FindContext(context);
    // An unknown mode also gives 0, so the result does not tell the two failures apart.
    return found != nullptr ? found->SetBkMode(mode) : 0;
}

int32_t GetBkMode(HDC context)
{
    const DeviceContext* found = HandleTable::Instance().FindContext(context);
    return found != nullptr ? found->BkMode() : 0;
}

int32_t IntersectClipRect(HDC context, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    DeviceContext* found = HandleTable::Instance().FindContext(context);
    if (found == nullptr)
    {
        return RGN_ERROR;
    }
    // The corners need no sorting here, as IntersectClip does that.
    return found->IntersectClip(RECT{left, top, right, bottom});
}

int32_t GetDeviceCaps(HDC context, int32_t index)
{
    const DeviceContext* found = HandleTable::Instance().FindContext(context);
    // 0 may mean a dead handle, an unknown index or a measure that was never given.
    return found != nullptr ? found->DeviceCaps(index) : 0;
}
