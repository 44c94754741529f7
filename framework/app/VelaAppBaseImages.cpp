/*
 * Keeps the set of memory images, applies display-wide changes to all of them, and creates or
 * copies images. The set is read and changed under the display's critical section, which
 * LockDisplay takes when a display interface exists. New images depend on that interface too: with
 * one they are DDImage objects, without one plain MemoryImage objects.
 */
#include "framework/app/VelaAppBase.h"

#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <memory>

namespace Vela
{

// The lock lasts as long as the returned object, so callers must keep it in a local variable.
// Without a display interface the result is empty and nothing is locked.
std::optional<CritSectGuard> VelaAppBase::LockDisplay()
{
    if (!mDDInterface)
        return std::nullopt;
    return std::optional<CritSectGuard>(std::in_place, mDDInterface->mCritSect);
}

void VelaAppBase::AddMemoryImage(MemoryImage* image)
{
    const auto guard = LockDisplay();
    mMemoryImageSet.insert(image);
}

void VelaAppBase::RemoveMemoryImage(MemoryImage* image)
{
    {
        // The inner block ends the lock before RemoveImageTexture is called.
        const auto guard = LockDisplay();
        mMemoryImageSet.erase(image);
    }
    RemoveImageTexture(image);
}

void VelaAppBase::RemoveImageTexture(MemoryImage* image)
{
    if (mDDInterface)
        mDDInterface->RemoveImageTexture(image);
}

// The loading thread may add images while the display changes: both walks hold the lock.
void VelaAppBase::ApplyAllImageStorageFlags()
{
    const auto guard = LockDisplay();
    for (MemoryImage* image : mMemoryImageSet)
        image->ApplyStorageFlags();
}

void VelaAppBase::FreeAllImageNativeCaches()
{
    const auto guard = LockDisplay();
    for (MemoryImage* image : mMemoryImageSet)
        image->FreeNativeCaches();
}

void VelaAppBase::FreeAllImageCaches()
{
    const auto guard = LockDisplay();
    for (MemoryImage* image : mMemoryImageSet)
        image->FreeAllCaches();
}

MemoryImage* VelaAppBase::NewDisplayImage(bool listed)
{
    if (mDDInterface)
        return new DDImage(mDDInterface, listed);
    return new MemoryImage(this, listed);
}

// The caller owns the returned image. Drawing at the negated corner brings the rectangle to the
// copy's origin: for a corner at (30, 10) the source is drawn at (-30, -10).
MemoryImage* VelaAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    MemoryImage* copy = NewDisplayImage();
    copy->Create(rect.mWidth, rect.mHeight);
    Graphics graphics(copy);
    graphics.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyCelInfo(*image);
    return copy;
}

MemoryImage* VelaAppBase::CopyImage(Image* image)
{
    return CopyImageRect(image, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

// Hue runs from 0 to 255 around the circle. Hue 64, saturation 255, lightness 128 give v = 255, m
// = 1, sextant 1 and fraction 132, so falling is 123 and the result 0xFF7BFF01. With saturation 0,
// v equals m and the colour is grey.
uint32_t VelaAppBase::HSLToRGB(int32_t hue, int32_t saturation, int32_t lightness)
{
    const int32_t v = lightness < 128 ? lightness * (255 + saturation) / 255
                                      : lightness + saturation - lightness * saturation / 255;
    const int32_t m = 2 * lightness - v;
    const int32_t sextant = (6 * hue) / 256;
    const int32_t fraction = (hue - (sextant * 256) / 6) * 6;
    const double step = fraction * (v - m) / 255.0;
    // The clamps are needed because the sextant's start is rounded down: hue 85 gives a fraction
    // of 258, which would take falling below 0.
    const int32_t rising = std::min(static_cast<int32_t>(m + step), 255);
    const int32_t falling = std::max(static_cast<int32_t>(v - step), 0);
    int32_t red = 0, green = 0, blue = 0;
    switch (sextant)
    {
        case 0:
            red = v, green = rising, blue = m;
            break;
        case 1:
            red = falling, green = v, blue = m;
            break;
        case 2:
            red = m, green = v, blue = rising;
            break;
        case 3:
            red = m, green = falling, blue = v;
            break;
        case 4:
            red = rising, green = m, blue = v;
            break;
        default:
            red = v, green = m, blue = falling;
            break;
    }
    return 0xff000000u | (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
           static_cast<uint32_t>(blue);
}

} // namespace Vela
