#pragma once

#include "platform/Types.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/SurfacePixels.h"

#include <optional>

namespace Gdi
{
class FontObject;

// The state of one device context: where it draws (if anywhere), the selected font, colours,
// background mode and clip rectangle. A context is used by one thread at a time.
class DeviceContext
{
public:
    // A context without pixels, for measuring; it reports the given screen measures.
    DeviceContext(int32_t screenWidth, int32_t screenHeight, int32_t screenBitsPerPixel);
    // A context drawing into a surface's pixels.
    DeviceContext(const SurfacePixels& pixels, int32_t bitsPerPixel);

    SurfacePixels* Pixels() { return mPixels ? &*mPixels : nullptr; }

    HGDIOBJ Font() const { return mFont; }
    void SetFont(HGDIOBJ font) { mFont = font; }
    // The selected font's object, which lives at least as long as it stays selected.
    const FontObject* SelectedFont() const;

    COLORREF TextColor() const { return mTextColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF BkColor() const { return mBkColor; }
    COLORREF SetBkColor(COLORREF color);
    int32_t BkMode() const { return mBkMode; }
    // The previous mode, or 0 for a mode that does not exist.
    int32_t SetBkMode(int32_t mode);

    // Narrows the clip rectangle; returns the kind of region left.
    int32_t IntersectClip(const RECT& area);
    // Where drawing may write: the clip rectangle within the surface.
    RECT DrawableArea() const;
    // The drawable area narrowed further to `limit`.
    RECT DrawableAreaWithin(const RECT& limit) const;

    int32_t DeviceCaps(int32_t index) const;

private:
    std::optional<SurfacePixels> mPixels;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mBitsPerPixel;
    HGDIOBJ mFont = nullptr;
    COLORREF mTextColor = 0x000000;
    COLORREF mBkColor = 0xFFFFFF;
    int32_t mBkMode = OPAQUE;
    std::optional<RECT> mClip;
};
} // namespace Gdi
