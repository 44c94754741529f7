/*
 * Holds what a context draws with and works out where it may draw. The setters hand back the value
 * they replace, so a caller can put it back later. Clipping rests on one helper that turns a
 * rectangle without area into all zeros; IntersectClip stores its result, and DrawableArea cuts
 * that to the surface on each call.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/FontObject.h"

#include <algorithm>
#include <utility>

namespace Gdi
{
namespace
{
// Every display this program meets is treated as 96 dots per inch.
constexpr int32_t kDotsPerInch = 96;

RECT Intersect(const RECT& a, const RECT& b)
{
    // Right and bottom edges lie outside the area: {0,0,10,10} and {5,5,20,20} give {5,5,10,10},
    // while {0,0,5,5} and {5,0,9,5} only touch and count as empty.
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (result.right <= result.left || result.bottom <= result.top)
    {
        return RECT{0, 0, 0, 0};
    }
    return result;
}
} // namespace

DeviceContext::DeviceContext(int32_t screenWidth, int32_t screenHeight, int32_t screenBitsPerPixel)
    : mWidth(screenWidth), mHeight(screenHeight), mBitsPerPixel(screenBitsPerPixel)
{
}

DeviceContext::DeviceContext(const SurfacePixels& pixels, int32_t bitsPerPixel)
    : mPixels(pixels), mWidth(pixels.Width()), mHeight(pixels.Height()), mBitsPerPixel(bitsPerPixel)
{
}

const FontObject* DeviceContext::SelectedFont() const
{
    const auto* object = reinterpret_cast<const GdiObject*>(mFont);
    // The kind must be checked before the downcast, which is valid only for a font.
    if (object == nullptr || object->GetKind() != GdiObject::Kind::Font)
    {
        return nullptr;
    }
    return static_cast<const FontObject*>(object);
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    // Keeps the low 24 bits: 0x02123456 is stored as 0x123456.
    return std::exchange(mTextColor, color & 0xFFFFFF);
}

COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    return std::exchange(mBkColor, color & 0xFFFFFF);
}

int32_t DeviceContext::SetBkMode(int32_t mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
    {
        return 0;
    }
    return std::exchange(mBkMode, mode);
}

int32_t DeviceContext::IntersectClip(const RECT& area)
{
    // Corners may come in either order; unsorted, {10,10,0,0} would count as empty.
    RECT normal{std::min(area.left, area.right), std::min(area.top, area.bottom),
                std::max(area.left, area.right), std::max(area.top, area.bottom)};
    // With no clip yet, the rectangle meets itself, which changes it only if it has no area. An
    // empty clip stays empty, since no later rectangle can widen it.
    mClip = mClip ? Intersect(*mClip, normal) : Intersect(normal, normal);
    const bool empty = mClip->right <= mClip->left || mClip->bottom <= mClip->top;
    return empty ? NULLREGION : SIMPLEREGION;
}

RECT DeviceContext::DrawableArea() const
{
    // Without pixels nothing is drawable, even though the context reports a screen size.
    const RECT whole{0, 0, mPixels ? mWidth : 0, mPixels ? mHeight : 0};
    return mClip ? Intersect(whole, *mClip) : Intersect(whole, whole);
}

RECT DeviceContext::DrawableAreaWithin(const RECT& limit) const
{
    return Intersect(DrawableArea(), limit);
}

int32_t DeviceContext::DeviceCaps(int32_t index) const
{
    switch (index)
    {
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kDotsPerInch;
        case HORZRES:
            return mWidth;
        case VERTRES:
            return mHeight;
        case BITSPIXEL:
            return mBitsPerPixel;
        case PLANES:
            return 1;
        default:
            return 0;
    }
}
} // namespace Gdi
